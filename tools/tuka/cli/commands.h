// The tool's commands. Each prints its result on standard output and returns
// the exit status; bad input surfaces as InputError.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "fix/window_choice.h"
#include "maps/map_outputs.h"

namespace tuka_tool {

// tuka fix FILE [--json] [--geojson F] [--kml F] [--svg F] [--window W]
int RunFixCommand(const std::string& file, bool json, const MapOutputs& maps,
                  const WindowChoice& window);

// tuka lines FILE [--json] [--geojson F] [--kml F] [--svg F] [--window W]
int RunLinesCommand(const std::string& file, bool json, const MapOutputs& maps,
                    const WindowChoice& window);

// What `tuka coverage` was asked for.
struct CoverageOptions {
  double step = 3.0;     // degrees between emitters of the grid
  unsigned threads = 1;  // worker threads
  std::string svg;       // empty: no map
};

// tuka coverage FILE [--step DEG] [--threads N] [--svg F]
int RunCoverageCommand(const std::string& file, const CoverageOptions& options);

// tuka simulate FILE [--output F]; an empty `output` means standard output.
int RunSimulateCommand(const std::string& file, const std::string& output);

struct MonteCarloOptions {
  std::uint64_t trials = 1000;
  unsigned threads = 1;
  std::string svg;                    // empty: no map
  WindowChoice window;                // the window each trial's fix scans
  std::optional<std::uint64_t> seed;  // replaces the file's noise.seed
  bool json = false;                  // print JSON instead of the table
};

// tuka montecarlo FILE [--trials N] [--threads N] [--svg F] [--window W]
// [--seed N] [--json]. Exit status 1 when no trial fixes near the truth.
int RunMonteCarloCommand(const std::string& file, const MonteCarloOptions& options);

// tuka demo [--out DIR] [--window W]
int RunDemoCommand(const std::string& directory, const WindowChoice& window);

}  // namespace tuka_tool

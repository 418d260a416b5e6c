// The tool's commands. Each prints its result on standard output and returns
// the exit status; bad input surfaces as InputError.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "fix/window_choice.h"
#include "maps/map_outputs.h"

namespace tuka_tool {

// What `tuka fix` was asked for beyond the file, its maps and window: the
// emitter's height and, for a campaign, the outliers.
struct FusionChoices {
  std::optional<double> height;   // m above the ellipsoid; a campaign's own when not given
  double outlierThreshold = 3.0;  // |normalised residual|
  bool dropOutliers = false;
};

// tuka fix FILE [--json] [--geojson F] [--kml F] [--svg F] [--window W]
//               [--height M] [--outlier-threshold T] [--drop-outliers]
// A campaign file (one with "sets") is fused (RunCampaignFixCommand).
int RunFixCommand(const std::string& file, bool json, const MapOutputs& maps,
                  const WindowChoice& window = {}, const FusionChoices& choices = {});

// The campaign forms of fix, simulate and montecarlo, on the file's text.
int RunCampaignFixCommand(const std::string& file, const std::string& text, bool json,
                          const MapOutputs& maps, const FusionChoices& choices);
int RunCampaignSimulateCommand(const std::string& file, const std::string& text,
                               const std::string& output);

// tuka lines FILE [--json] [--geojson F] [--kml F] [--svg F] [--window W]
int RunLinesCommand(const std::string& file, bool json, const MapOutputs& maps,
                    const WindowChoice& window = {});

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
  std::string svg;  // empty: no map
};

// tuka montecarlo FILE [--trials N] [--threads N] [--svg F]
int RunMonteCarloCommand(const std::string& file, const MonteCarloOptions& options);

int RunCampaignMonteCarloCommand(const std::string& file, const std::string& text,
                                 const MonteCarloOptions& options);

// tuka demo [--out DIR]
int RunDemoCommand(const std::string& directory);

}  // namespace tuka_tool

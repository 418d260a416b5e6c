// Options that several subcommands take alike.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "fix/window_choice.h"
#include "maps/map_outputs.h"

namespace tuka_tool {

// The tool's job is to find the emitter: by default it scans all the
// satellites can see, not only the exports' +-30 degrees.
inline constexpr WindowChoice DEFAULT_WINDOW{WindowMode::Auto, 0.0};

// --window auto|specified|DEG, checked as it is parsed (a bad value is a
// usage error).
void AddWindowOption(CLI::App& command, WindowChoice& window);

// --geojson, --kml, --svg and --html, each a FILE.
void AddMapOptions(CLI::App& command, MapOutputs& maps);

// --html FILE: the interactive page of a command's map.
void AddHtmlOption(CLI::App& command, std::string& html);

// What `fix` and `lines` take: a file of measured differences, --json, the
// map files and the window.
struct MeasuredFileArguments {
  std::string file;
  bool json = false;
  MapOutputs maps;
  WindowChoice window = DEFAULT_WINDOW;
};

// FILE (required), --json (described by `jsonHelp`), the map options and
// --window, in that order.
void AddMeasuredFileOptions(CLI::App& command, MeasuredFileArguments& arguments,
                            const std::string& jsonHelp);

// --threads N: worker threads of a command that runs many fixes; all cores
// by default.
void AddThreadsOption(CLI::App& command, unsigned& threads);

}  // namespace tuka_tool

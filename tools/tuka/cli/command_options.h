// Options that several subcommands take alike.
#pragma once

#include <CLI/CLI.hpp>

#include "fix/window_choice.h"
#include "maps/map_outputs.h"

namespace tuka_tool {

// --window auto|specified|DEG, checked as it is parsed (a bad value is a
// usage error).
void AddWindowOption(CLI::App& command, WindowChoice& window);

// --geojson, --kml and --svg, each a FILE.
void AddMapOptions(CLI::App& command, MapOutputs& maps);

// --threads N: worker threads of a command that runs many fixes; all cores
// by default.
void AddThreadsOption(CLI::App& command, unsigned& threads);

}  // namespace tuka_tool

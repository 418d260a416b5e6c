// The scenarios that `tuka demo` runs, compiled in from
// examples/scenarios/two_satellites.json and one_satellite.json.
#pragma once

#include <vector>

namespace tuka_tool {

struct EmbeddedScenario {
  const char* stem;  // file name without extension, for the demo's outputs
  const char* text;  // the scenario file's contents
};

std::vector<EmbeddedScenario> DemoScenarios();

}  // namespace tuka_tool

// What `tuka simulate` writes for a scenario, as the command and the Python
// package both give it.
#pragma once

#include <string>

#include "scenario/scenario.h"

namespace tuka_tool {

// The scenario with its measurements simulated (Simulate), as JSON whose
// element files are found from the folder of `output_file` (the current
// folder when empty). With `recordings`, recordings of it are written
// beside it, and a scenario without a frequency plan says they hold the
// uplink: each satellite's translation 0.
std::string SimulatedScenarioJson(const Scenario& scenario, const std::string& output_file,
                                  bool recordings = false);

}  // namespace tuka_tool

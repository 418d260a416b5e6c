// A Scenario as JSON text, in the file format that ParseScenario reads.
#pragma once

#include <string>

#include "scenario/scenario.h"

namespace tuka_tool {

// Fields in the documented order; numbers printed so that they read back to
// the same doubles. Measured values are written when the scenario has them.
std::string ScenarioJson(const Scenario& scenario);

}  // namespace tuka_tool

// A scenario file read for a command, its warnings (elements far from their
// epoch) printed on standard error.
#pragma once

#include <string>

#include "scenario/parse_scenario.h"

namespace tuka_tool {

Scenario ReadScenarioFile(const std::string& path, ScenarioUse use);

}  // namespace tuka_tool

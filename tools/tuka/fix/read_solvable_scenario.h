// A scenario file's text read as every command that fixes or simulates reads
// it: parsed for its use, then refused when no fix can solve its set-up.
#pragma once

#include <string>

#include "scenario/parse_scenario.h"

namespace tuka_tool {

// Throws InputError naming `file`: the parser's faults, then a degenerate
// set-up (fix/degenerate_setup.h). The warnings are the caller's to show.
Scenario ReadSolvableScenario(const std::string& text, const std::string& file, ScenarioUse use);

}  // namespace tuka_tool

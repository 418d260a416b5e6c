// A scenario file read for a command, its warnings (elements far from their
// epoch) printed on standard error.
#pragma once

#include <string>
#include <vector>

#include "scenario/parse_scenario.h"

namespace tuka_tool {

Scenario ReadScenarioFile(const std::string& path, ScenarioUse use);

// The same on the file's text, already read (a command that first tells a
// campaign from a scenario).
Scenario ScenarioFromText(const std::string& text, const std::string& path, ScenarioUse use);

// The files a scenario was read from besides itself (its element files):
// inputs of the run, which no output may replace.
std::vector<std::string> ScenarioInputFiles(const Scenario& scenario);

// "tuka: warning: ..." on standard error for each warning, its text shown,
// not obeyed, by the terminal.
void PrintWarnings(const std::vector<std::string>& warnings);

}  // namespace tuka_tool

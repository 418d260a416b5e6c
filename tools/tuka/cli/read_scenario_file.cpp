/*
 * Reads a scenario from a file or from its text, prints its warnings on standard error, and hands
 * it back. Reading from a path goes through the same text function, so both ways in print the same
 * warnings. The path is passed along with the text.
 */
#include "cli/read_scenario_file.h"

#include <iostream>

#include "fix/read_solvable_scenario.h"
#include "io/read_text_file.h"
#include "io/terminal_text.h"

namespace tuka_tool {

Scenario ReadScenarioFile(const std::string& path, ScenarioUse use) {
  return ScenarioFromText(ReadTextFile(path), path, use);
}

Scenario ScenarioFromText(const std::string& text, const std::string& path, ScenarioUse use) {
  Scenario scenario = ReadSolvableScenario(text, path, use);
  PrintWarnings(scenario.warnings);
  return scenario;
}

// Order follows satelliteElements, with the finals file last. Elements with both a TLE and an OEM
// file give two entries, and a file named by two satellites is listed twice.
std::vector<std::string> ScenarioInputFiles(const Scenario& scenario) {
  std::vector<std::string> files;
  for (const auto& [field, elements] : scenario.satelliteElements) {
    if (!elements.tleFileOpened.empty()) files.push_back(elements.tleFileOpened);
    if (!elements.oemFileOpened.empty()) files.push_back(elements.oemFileOpened);
  }
  if (!scenario.finalsFileOpened.empty()) files.push_back(scenario.finalsFileOpened);
  return files;
}

void PrintWarnings(const std::vector<std::string>& warnings) {
  for (const std::string& warning : warnings)
    std::cerr << "tuka: warning: " << TerminalText(warning) << "\n";
}

}  // namespace tuka_tool

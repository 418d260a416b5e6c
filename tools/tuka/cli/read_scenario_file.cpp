#include "cli/read_scenario_file.h"

#include <iostream>

#include "fix/degenerate_setup.h"
#include "io/read_text_file.h"

namespace tuka_tool {

Scenario ReadScenarioFile(const std::string& path, ScenarioUse use) {
  return ScenarioFromText(ReadTextFile(path), path, use);
}

Scenario ScenarioFromText(const std::string& text, const std::string& path, ScenarioUse use) {
  Scenario scenario = ParseScenario(text, path, use);
  RefuseDegenerateSetup(scenario, path);
  PrintWarnings(scenario.warnings);
  return scenario;
}

void PrintWarnings(const std::vector<std::string>& warnings) {
  for (const std::string& warning : warnings) std::cerr << "tuka: warning: " << warning << "\n";
}

}  // namespace tuka_tool

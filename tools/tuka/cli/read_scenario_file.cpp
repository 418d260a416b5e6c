#include "cli/read_scenario_file.h"

#include <iostream>

namespace tuka_tool {

Scenario ReadScenarioFile(const std::string& path, ScenarioUse use) {
  Scenario scenario = ReadScenario(path, use);
  for (const std::string& warning : scenario.warnings)
    std::cerr << "tuka: warning: " << warning << "\n";
  return scenario;
}

}  // namespace tuka_tool

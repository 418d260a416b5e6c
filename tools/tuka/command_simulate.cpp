/*
 * Simulates a scenario's measurements and gives them as JSON, on standard output when no output
 * path is given. The text is complete before any output starts.
 */
#include <iostream>

#include "atomic_file.h"
#include "commands.h"
#include "parse_scenario.h"
#include "scenario_json.h"
#include "simulate.h"

namespace tuka_tool {

int RunSimulateCommand(const std::string& file, const std::string& output) {
  const std::string text = ScenarioJson(Simulate(ReadScenario(file, ScenarioUse::Simulation)));
  if (output.empty()) {
    std::cout << text;
  } else {
    WriteFileAtomically(output, text);
  }
  return 0;
}

}  // namespace tuka_tool

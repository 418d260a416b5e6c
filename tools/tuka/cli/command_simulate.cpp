#include <iostream>

#include "cli/commands.h"
#include "io/atomic_file.h"
#include "model/simulate.h"
#include "scenario/parse_scenario.h"
#include "scenario/scenario_json.h"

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

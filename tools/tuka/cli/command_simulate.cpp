#include <iostream>

#include "cli/commands.h"
#include "cli/read_scenario_file.h"
#include "io/atomic_file.h"
#include "model/simulate.h"
#include "scenario/satellite_elements.h"
#include "scenario/scenario_json.h"

namespace tuka_tool {

int RunSimulateCommand(const std::string& file, const std::string& output) {
  Scenario simulated = Simulate(ReadScenarioFile(file, ScenarioUse::Simulation));
  // Element files stay found from where the result is written.
  RebaseTleFiles(simulated, output);
  const std::string text = ScenarioJson(simulated);
  if (output.empty()) {
    std::cout << text;
  } else {
    WriteFileAtomically(output, text);
  }
  return 0;
}

}  // namespace tuka_tool

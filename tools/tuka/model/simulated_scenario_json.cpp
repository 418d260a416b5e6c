#include "model/simulated_scenario_json.h"

#include <vector>

#include "model/simulate.h"
#include "scenario/satellite_elements.h"
#include "scenario/scenario_json.h"

namespace tuka_tool {

std::string SimulatedScenarioJson(const Scenario& scenario, const std::string& output_file,
                                  bool recordings) {
  Scenario simulated = Simulate(scenario);
  // The recordings say which carrier they hold: untranslated without a plan.
  if (recordings && simulated.frequencyPlan.empty()) {
    const std::vector<std::string> names = HasStation(simulated.setup)
                                               ? std::vector<std::string>{"sat1", "sat2"}
                                               : std::vector<std::string>{"satellite"};
    for (const std::string& name : names) simulated.frequencyPlan[name].translation_hz = 0.0;
  }
  // Element files stay found from where the result is written.
  RebaseTleFiles(simulated, output_file);
  return ScenarioJson(simulated);
}

}  // namespace tuka_tool

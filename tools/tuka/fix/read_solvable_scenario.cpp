/*
 * Parses first and tests the geometry second, so the satellite states are judged only once parsing
 * succeeded.
 */
#include "fix/read_solvable_scenario.h"

#include "fix/degenerate_setup.h"

namespace tuka_tool {

Scenario ReadSolvableScenario(const std::string& text, const std::string& file, ScenarioUse use) {
  Scenario scenario = ParseScenario(text, file, use);
  RefuseDegenerateSetup(scenario, file);
  return scenario;
}

}  // namespace tuka_tool

#include <iostream>

#include "cli/commands.h"
#include "fix/run_fix.h"
#include "reports/fix_report.h"
#include "scenario/parse_scenario.h"

namespace tuka_tool {

int RunFixCommand(const std::string& file, bool json, const MapOutputs& maps,
                  const WindowChoice& window) {
  const Scenario scenario = ReadScenario(file, ScenarioUse::Measured);
  // The window is laid once; the maps draw the lines the fix traced.
  const FixOutcome fix = RunFixFor(scenario, window, file);
  if (!maps.geojson.empty() || !maps.kml.empty() || !maps.svg.empty()) {
    WriteMapOutputs(BuildMapScene(scenario, fix.lines, &fix), maps);
  }
  std::cout << (json ? FixJson(scenario, fix) : FixTable(scenario, fix));
  return 0;
}

}  // namespace tuka_tool

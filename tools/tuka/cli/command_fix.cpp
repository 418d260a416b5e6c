#include <iostream>

#include "cli/commands.h"
#include "fix/run_fix.h"
#include "fix/trace_scenario_lines.h"
#include "fix/windowed_fix.h"
#include "fix/windowed_lines.h"
#include "reports/fix_report.h"
#include "scenario/parse_scenario.h"

namespace tuka_tool {

int RunFixCommand(const std::string& file, bool json, const MapOutputs& maps,
                  const WindowChoice& window) {
  const Scenario scenario = ReadScenario(file, ScenarioUse::Measured);
  CheckWindowChoice(file, scenario, window);
  const FixOutcome fix = RunFixFor(scenario, window);
  if (!maps.geojson.empty() || !maps.kml.empty() || !maps.svg.empty()) {
    WriteMapOutputs(BuildMapScene(scenario, TraceScenarioLinesFor(scenario, window), &fix), maps);
  }
  std::cout << (json ? FixJson(scenario, fix) : FixTable(scenario, fix));
  return 0;
}

}  // namespace tuka_tool

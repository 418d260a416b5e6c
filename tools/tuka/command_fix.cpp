/*
 * Reads a measured scenario, fixes it in the chosen windows, writes the maps and prints the result
 * as JSON or a table.
 */
#include <iostream>

#include "commands.h"
#include "fix_report.h"
#include "parse_scenario.h"
#include "run_fix.h"
#include "trace_scenario_lines.h"
#include "windowed_fix.h"
#include "windowed_lines.h"

namespace tuka_tool {

int RunFixCommand(const std::string& file, bool json, const MapOutputs& maps,
                  const WindowChoice& window) {
  const Scenario scenario = ReadScenario(file, ScenarioUse::Measured);
  CheckWindowChoice(file, scenario, window);
  const FixOutcome fix = RunFixFor(scenario, window);
  // The lines are traced only when one of these paths is given; a plain fix does without that
  // work.
  if (!maps.geojson.empty() || !maps.kml.empty() || !maps.svg.empty()) {
    WriteMapOutputs(BuildMapScene(scenario, TraceScenarioLinesFor(scenario, window), &fix), maps);
  }
  std::cout << (json ? FixJson(scenario, fix) : FixTable(scenario, fix));
  return 0;
}

}  // namespace tuka_tool

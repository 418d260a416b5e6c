#include <iostream>

#include "cli/commands.h"
#include "fix/trace_scenario_lines.h"
#include "fix/windowed_lines.h"
#include "reports/lines_report.h"
#include "scenario/parse_scenario.h"

namespace tuka_tool {

int RunLinesCommand(const std::string& file, bool json, const MapOutputs& maps,
                    const WindowChoice& window) {
  const Scenario scenario = ReadScenario(file, ScenarioUse::Measured);
  CheckWindowChoice(file, scenario, window);
  const std::vector<TracedLine> lines = TraceScenarioLinesFor(scenario, window);
  WriteMapOutputs(BuildMapScene(scenario, lines, nullptr), maps);
  std::cout << (json ? LinesJson(lines) : LinesTable(lines));
  return 0;
}

}  // namespace tuka_tool


#include "cli/commands.h"
#include "fix/trace_scenario_lines.h"
#include "fix/windowed_lines.h"
#include "io/output_target.h"
#include "io/standard_streams.h"
#include "reports/lines_report.h"
#include "scenario/parse_scenario.h"

namespace tuka_tool {

int RunLinesCommand(const std::string& file, bool json, const MapOutputs& maps,
                    const WindowChoice& window) {
  CheckOutputPaths({file}, MapOutputPaths(maps));
  const Scenario scenario = ReadScenario(file, ScenarioUse::Measured);
  CheckWindowChoice(file, scenario, window);
  const std::vector<TracedLine> lines = TraceScenarioLinesFor(scenario, window);
  WriteMapOutputs(BuildMapScene(scenario, lines, nullptr), maps);
  WriteStandardOutput((json ? LinesJson(lines) : LinesTable(lines)));
  return 0;
}

}  // namespace tuka_tool

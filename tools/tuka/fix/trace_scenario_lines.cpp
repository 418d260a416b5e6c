/*
 * Gets a scenario's lines by running its whole fix and keeping only `lines`, so each call costs a
 * full fix.
 */
#include "fix/trace_scenario_lines.h"

#include "fix/run_fix.h"

namespace tuka_tool {

std::vector<TracedLine> TraceScenarioLines(const Scenario& scenario) {
  return RunFix(scenario).lines;
}

std::vector<TracedLine> TraceScenarioLinesInWindows(const Scenario& scenario,
                                                    const ScenarioWindows& windows) {
  return RunFixInWindows(scenario, windows).lines;
}

// An auto choice with no common region throws InputError naming `file`, from inside RunFixFor.
std::vector<TracedLine> TraceScenarioLinesFor(const Scenario& scenario, const WindowChoice& choice,
                                              const std::string& file) {
  return RunFixFor(scenario, choice, file).lines;
}

}  // namespace tuka_tool

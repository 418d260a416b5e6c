// The two lines of position of a scenario: the lines its fix traces, in the
// exports' windows or in a window of the user's choice.
#pragma once

#include <string>
#include <vector>

#include "fix/scenario_windows.h"
#include "fix/traced_line.h"
#include "fix/window_choice.h"
#include "scenario/scenario.h"

namespace tuka_tool {

// RunFix(scenario).lines: the lines that the line exports trace.
std::vector<TracedLine> TraceScenarioLines(const Scenario& scenario);

// RunFixInWindows(scenario, windows).lines; with the specified windows, the
// same boxes and samples bit for bit.
std::vector<TracedLine> TraceScenarioLinesInWindows(const Scenario& scenario,
                                                    const ScenarioWindows& windows);

// RunFixFor(scenario, choice, file).lines.
std::vector<TracedLine> TraceScenarioLinesFor(const Scenario& scenario, const WindowChoice& choice,
                                              const std::string& file = {});

}  // namespace tuka_tool

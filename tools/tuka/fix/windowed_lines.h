// A scenario's two lines of position traced in a window of the tool's
// choice, with the residuals and steps of the line exports.
#pragma once

#include <vector>

#include "fix/scenario_windows.h"
#include "fix/trace_scenario_lines.h"
#include "fix/window_choice.h"
#include "scenario/scenario.h"

namespace tuka_tool {

// The lines of TraceScenarioLines, traced in `windows`; with the specified
// windows, the same boxes and samples bit for bit.
std::vector<TracedLine> TraceScenarioLinesInWindows(const Scenario& scenario,
                                                    const ScenarioWindows& windows);

// Specified: TraceScenarioLines, through the shipped exports. Otherwise
// TraceScenarioLinesInWindows on WindowsFor(scenario, choice).
std::vector<TracedLine> TraceScenarioLinesFor(const Scenario& scenario, const WindowChoice& choice);

}  // namespace tuka_tool

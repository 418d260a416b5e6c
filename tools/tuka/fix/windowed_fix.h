// The fix of a scenario in a window of the tool's choice: the exports' fix
// frame (coarse intersection, second-candidate search, SECOND_FIX_LIMIT and
// the two refinements) over lines traced in that window.
#pragma once

#include "fix/run_fix.h"
#include "fix/scenario_windows.h"
#include "fix/window_choice.h"
#include "scenario/scenario.h"

namespace tuka_tool {

// RunFixFrame on the scenario's two lines traced in `windows`, refined with
// the scenario's measurements. box is windows.lineB, as the exports leave it.
// With the specified windows, the same bits as RunFix.
FixOutcome RunFixInWindows(const Scenario& scenario, const ScenarioWindows& windows);

// Specified: RunFix, through the shipped exports. Otherwise RunFixInWindows
// on WindowsFor(scenario, choice).
FixOutcome RunFixFor(const Scenario& scenario, const WindowChoice& choice);

}  // namespace tuka_tool

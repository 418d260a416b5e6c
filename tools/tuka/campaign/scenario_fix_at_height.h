// A scenario's fix at the emitter's height: the exports' candidates, moved
// to the height by the fusion's fit, then checked there.
#pragma once

#include <optional>
#include <string>

#include "fix/run_fix.h"
#include "fix/window_choice.h"
#include "scenario/scenario.h"

namespace tuka_tool {

// Runs the fix in `window` (file names the scenario in messages). With a
// height_m other than 0, every candidate is refined onto the lines at that
// height above the ellipsoid and checked again there.
FixOutcome FixScenarioAtHeight(const Scenario& scenario, const WindowChoice& window,
                               const std::optional<double>& height_m, const std::string& file);

}  // namespace tuka_tool

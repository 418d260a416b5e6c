// The predicted error ellipses of a fix's candidates, as text rows.
#pragma once

#include <string>

#include "error/predicted_error.h"
#include "fix/run_fix.h"
#include "scenario/scenario.h"

namespace tuka_tool {

// A heading and one row per candidate of `fix`: the 95 % and 50 % ellipses
// (semi-major and semi-minor axes, km; the major axis's direction, degrees
// from north toward east) and CEP50 (km), predicted from scenario.noise
// (which must be present) at the candidate.
std::string ErrorEllipseRows(const Scenario& scenario, const FixOutcome& fix);

// The row that flags the ellipse `name` when its first order fails
// (FirstOrderHolds), ending with `advice`; empty when it holds.
std::string FirstOrderFlagRow(const PredictedError& error, const std::string& name,
                              const std::string& advice);

}  // namespace tuka_tool

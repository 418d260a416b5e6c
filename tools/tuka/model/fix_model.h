// The three equations that a fix solves, as the refinement compares them:
// model values at a point P for the scenario's satellites and carriers.
//   two satellites: RangeDifference(P) - RangeDifference(R) (m),
//                   DopplerDifference(P, freqTarget) - DopplerDifference(R, freqRef) (Hz),
//                   g(P) = (x^2 + y^2) / a + z^2 / (a (1 - e^2)) (m; a on the ellipsoid);
//   one satellite:  DopplerDifference(P, s0, s1, freq), DopplerDifference(P, s0, s2, freq), g(P).
// Rows 1 and 2 come from the refinement's own evaluation, row 3 from its
// ellipsoid row.
#pragma once

#include <array>

#include "earth_model.h"
#include "refinement_frame.h"
#include "scenario/scenario.h"

namespace tuka_tool {

// Rows 1 and 2 at p: their model values and gradients with respect to p.
tuka::MeasurementRows FixRowsAt(const Scenario& scenario, const tuka::EcefPoint& p);

std::array<double, 3> FixModelValues(const Scenario& scenario, const tuka::EcefPoint& p);

}  // namespace tuka_tool

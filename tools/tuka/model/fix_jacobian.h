// Derivatives of the fix's three equations (see fix_model.h): with respect
// to the emitter's position, and with respect to each satellite state.
#pragma once

#include <array>
#include <vector>

#include "earth_model.h"
#include "model/small_matrix.h"
#include "scenario/scenario.h"

namespace tuka_tool {

// d(FixModelValues) / dP at p, row by row (m/m, Hz/m, m/m).
Matrix3 FixJacobian(const Scenario& scenario, const tuka::EcefPoint& p);

// d(rows 1 and 2) / d(x, y, z, vx, vy, vz) of one satellite state. For two
// satellites each row is its value at the emitter minus its value at the
// station, so that an error shared by both largely cancels; the single
// satellite's rows have no station. Row 3 does not depend on the states.
struct StateSensitivity {
  std::array<std::array<double, 6>, 2> rows{};
};

// One entry per state of SatelliteState, in that order, at the emitter p.
std::vector<StateSensitivity> EphemerisSensitivity(const Scenario& scenario,
                                                   const tuka::EcefPoint& p);

}  // namespace tuka_tool

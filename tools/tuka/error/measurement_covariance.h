// The covariance of the fix's three equations that the noise block implies:
// measurement noise on rows 1 and 2, plus the ephemeris errors carried
// through the rows' sensitivity to the satellite states. Row 3, the
// ellipsoid, is a constraint: no variance.
#pragma once

#include <vector>

#include "model/fix_jacobian.h"
#include "model/small_matrix.h"
#include "scenario/scenario.h"

namespace tuka_tool {

// Two satellites: var(row 1) = c^2 (tdoa^2 + tdoaRef^2) (m^2), var(row 2) =
// fdoa^2 + fdoaRef^2 (Hz^2), the emitter's and the station's errors
// independent; one satellite: fdoa^2 for each of fdoa01 and fdoa02,
// independent. Then S diag(position^2 I, velocity^2 I) S^T is added for the
// sensitivity S of every state, the states independent of one another;
// and the scenario's state errors (stateErrors by field), correlated between
// states of one source.
Matrix3 MeasurementCovariance(const Scenario& scenario, const NoiseSettings& noise,
                              const std::vector<StateSensitivity>& sensitivity);

}  // namespace tuka_tool

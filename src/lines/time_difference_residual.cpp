#include "time_difference_residual.h"

#include <cmath>

#include "geodetic_conversion.h"
#include "measurement_models.h"
#include "point_on_parallel.h"
#include "vector3.h"

namespace tuka {

TimeDifferenceResidual MakeTimeDifferenceResidual(const SatState& sat1, const SatState& sat2,
                                                  const EcefPoint& reference, double tdoaTarget,
                                                  double tdoaRef) {
  TimeDifferenceResidual residual;
  residual.sat1 = PositionOf(sat1);
  residual.sat2 = PositionOf(sat2);
  residual.referenceTerm = RangeDifference(reference, residual.sat1, residual.sat2);
  residual.measured = (tdoaTarget - tdoaRef) * LIGHT_SPEED;
  return residual;
}

double EvaluateResidual(const TimeDifferenceResidual& residual, double lon, double lat) {
  return ResidualAt(residual, GeodeticToEcef(GeoPoint{lon, lat, 0.0}));
}

// Along a parallel X(theta) = (rho cos theta, rho sin theta, z) the exact
// range difference |sat2 - X| - |sat1 - X| changes at the rate
// (w2 - w1) . X'(theta), where wi = P(X - sat i), P(v) = v / |v|, and
// |X'| = rho. So |w2 - w1| <= 2 bounds the rate, and so does this: P has
// derivative (I - P P^T) / |v|, of norm 1 / |v|, so along the segment from
// X - sat1 to X - sat2 (the points X - S for S on the segment between the
// satellites) |w2 - w1| <= |sat2 - sat1| / min |X - S|, and
// |X - S| >= |S| - 6.4e6 m >= h - 6.4e6 m, h being the distance from the
// centre to the line through both satellites, |sat1 x D| / |D| with
// D = sat2 - sat1 (lowered by far more than its rounding). The computed
// residual differs from the exact one at the exact grid point by the rounding
// of two norms (a few units in the last place of |sat| + 6.4e6 m), of the
// point itself (about 1e-15 of 6.4e6 m) and of the two subtractions; the
// margin is a thousand times all of these.
ResidualVariationBound VariationBound(const TimeDifferenceResidual& residual) {
  const SatState asStates[2] = {{residual.sat1.x, residual.sat1.y, residual.sat1.z, 0.0, 0.0, 0.0},
                                {residual.sat2.x, residual.sat2.y, residual.sat2.z, 0.0, 0.0, 0.0}};
  if (!ModerateMagnitudes(asStates[0]) || !ModerateMagnitudes(asStates[1]) ||
      !std::isfinite(residual.referenceTerm) || !std::isfinite(residual.measured)) {
    return NO_VARIATION_BOUND;
  }
  const double radius1 = Norm(residual.sat1);
  const double radius2 = Norm(residual.sat2);
  const EcefPoint d = Difference(residual.sat2, residual.sat1);
  const double separation = Norm(d);
  double slope = 2.0;
  if (separation == 0.0) {
    slope = 0.0;
  } else {
    const EcefPoint& s = residual.sat1;
    const EcefPoint cross = {s.y * d.z - s.z * d.y, s.z * d.x - s.x * d.z, s.x * d.y - s.y * d.x};
    const double lineDistance =
        Norm(cross) / separation * (1.0 - VARIATION_SLACK) - VARIATION_SLACK * radius1;
    const double nearest = SatelliteDistanceLowerBound(lineDistance);
    if (nearest > 0.0) {
      slope = std::fmin(2.0, separation * (1.0 + VARIATION_SLACK) / nearest);
    }
  }
  ResidualVariationBound bound;
  bound.slopePerRadius = slope * (1.0 + VARIATION_SLACK);
  bound.weightedTerms = 0;
  bound.margin =
      VARIATION_SLACK * (radius1 + radius2 + 2.0 * ELLIPSOID_RADIUS_BOUND +
                         std::fabs(residual.referenceTerm) + std::fabs(residual.measured)) +
      VARIATION_UNDERFLOW;
  return bound;
}

}  // namespace tuka

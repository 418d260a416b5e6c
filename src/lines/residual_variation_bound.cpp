#include "residual_variation_bound.h"

#include <cmath>

#include "geodetic_conversion.h"
#include "measurement_models.h"
#include "point_on_parallel.h"
#include "vector3.h"

namespace tuka {

// DopplerDifference is f / c * (vb . ub - va . ua), with uS the unit vector
// from X to satellite S. The gradient of v . u with respect to X is
// -(v - (v . u) u) / |S - X|, of length at most |v| / |S - X|, and X moves
// at rate rho along the parallel; so the exact residual changes at most at
// |f| / c * (|va| / da + |vb| / db) * rho, da and db being lower bounds on the
// distances from the satellites to the parallel. The computed residual differs from the exact
// one at the exact grid point by the rounding of the two range rates (a few
// units in the last place of |v|), by the displacement of the computed point
// (1e-15 of 6.4e6 m, turning each unit vector by at most twice that over its
// distance), and by the scaling and the subtractions; the margin is a
// thousand times all of these.
ResidualVariationBound DopplerVariationBound(const SatState& a, const SatState& b, double f,
                                             double fixedTerms) {
  if (!ModerateMagnitudes(a) || !ModerateMagnitudes(b) || !ModerateMagnitude(f) ||
      !std::isfinite(fixedTerms)) {
    return NO_VARIATION_BOUND;
  }
  const double nearestA = SatelliteDistanceLowerBound(Norm(PositionOf(a)));
  const double nearestB = SatelliteDistanceLowerBound(Norm(PositionOf(b)));
  if (!(nearestA > 0.0) || !(nearestB > 0.0)) {
    return NO_VARIATION_BOUND;
  }
  const double speedA = Norm(VelocityOf(a));
  const double speedB = Norm(VelocityOf(b));
  const double scale = std::fabs(f) / LIGHT_SPEED;
  ResidualVariationBound bound;
  bound.slopePerRadius = 0.0;
  bound.weightedTerms = 2;
  const SatState* satellites[2] = {&a, &b};
  const double speeds[2] = {speedA, speedB};
  for (int k = 0; k < 2; ++k) {
    const SatState& s = *satellites[k];
    DistanceWeightedSlope& term = bound.weighted[k];
    term.axialRadius = std::sqrt(s.x * s.x + s.y * s.y);
    term.z = s.z;
    term.radius = Norm(PositionOf(s));
    term.weight = scale * speeds[k] * (1.0 + VARIATION_SLACK);
  }
  const double rates =
      scale * (speedA + speedB) * (1.0 + ELLIPSOID_RADIUS_BOUND / std::fmin(nearestA, nearestB));
  bound.margin = VARIATION_SLACK * (rates + std::fabs(fixedTerms)) + VARIATION_UNDERFLOW;
  return bound;
}

}  // namespace tuka

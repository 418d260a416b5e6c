/*
 * Derives direction and range from a satellite to the estimate, then reuses both for the rate
 * gradient.
 */
#include "line_of_sight.h"

#include "geodetic_conversion.h"
#include "vector3.h"

namespace tuka {

LineOfSight LineOfSightFrom(const SatState& satellite, const EcefPoint& estimate) {
  const EcefPoint offset = Difference(estimate, PositionOf(satellite));
  const double range = Norm(offset);
  return {Scale(1.0 / range, offset), range};
}

EcefPoint LineOfSightRateGradient(const LineOfSight& sight, const EcefPoint& velocity) {
  // Only velocity across the sight line survives: velocity (3, 4, 0), unit (1, 0, 0), range 2 give
  // (0, 2, 0).
  const double along = Dot(velocity, sight.unit);
  const EcefPoint w = Scale(along, sight.unit);
  return Scale(1.0 / sight.range, Difference(velocity, w));
}

}  // namespace tuka

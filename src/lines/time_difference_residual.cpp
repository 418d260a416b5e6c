#include "time_difference_residual.h"

#include "geodetic_conversion.h"
#include "measurement_models.h"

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
  const EcefPoint x = GeodeticToEcef(GeoPoint{lon, lat, 0.0});
  return (RangeDifference(x, residual.sat1, residual.sat2) - residual.referenceTerm) -
         residual.measured;
}

}  // namespace tuka

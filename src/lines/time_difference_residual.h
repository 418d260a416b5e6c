// Residual of the calibrated time-difference line (TwoStar_SCX).
#pragma once

#include "DLL_TUKA.h"
#include "earth_model.h"
#include "measurement_models.h"
#include "residual_variation_bound.h"

namespace tuka {

// Everything the residual needs that is fixed for a whole trace.
struct TimeDifferenceResidual {
  EcefPoint sat1;
  EcefPoint sat2;
  double referenceTerm;  // RangeDifference(reference position, sat1, sat2), m
  double measured;       // K = (tdoaTarget - tdoaRef) * LIGHT_SPEED, m
};

TimeDifferenceResidual MakeTimeDifferenceResidual(const SatState& sat1, const SatState& sat2,
                                                  const EcefPoint& reference, double tdoaTarget,
                                                  double tdoaRef);

// (RangeDifference(X, sat1, sat2) - referenceTerm) - K, metres.
inline double ResidualAt(const TimeDifferenceResidual& residual, const EcefPoint& x) {
  return (RangeDifference(x, residual.sat1, residual.sat2) - residual.referenceTerm) -
         residual.measured;
}

// ResidualAt the point of the ellipsoid at (lon, lat) degrees and height 0.
double EvaluateResidual(const TimeDifferenceResidual& residual, double lon, double lat);

ResidualVariationBound VariationBound(const TimeDifferenceResidual& residual);

}  // namespace tuka

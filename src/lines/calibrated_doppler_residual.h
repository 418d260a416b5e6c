// Residual of the calibrated frequency-difference line of two satellites
// (TwoStar_PCX).
#pragma once

#include <cmath>

#include "DLL_TUKA.h"
#include "earth_model.h"
#include "measurement_models.h"
#include "residual_variation_bound.h"

namespace tuka {

// Everything the residual needs that is fixed for a whole trace.
struct CalibratedDopplerResidual {
  SatState sat1;
  SatState sat2;
  double freqTarget;     // carrier of the emitter, Hz
  double referenceTerm;  // DopplerDifference(reference position, sat1, sat2, freqRef), Hz
  double measured;       // K = fdoaTarget - fdoaRef, Hz
};

CalibratedDopplerResidual MakeCalibratedDopplerResidual(const SatState& sat1, const SatState& sat2,
                                                        const EcefPoint& reference,
                                                        double fdoaTarget, double fdoaRef,
                                                        double freqTarget, double freqRef);

// (DopplerDifference(X, sat1, sat2, freqTarget) - referenceTerm) - K, hertz.
inline double ResidualAt(const CalibratedDopplerResidual& residual, const EcefPoint& x) {
  return (DopplerDifference(x, residual.sat1, residual.sat2, residual.freqTarget) -
          residual.referenceTerm) -
         residual.measured;
}

// ResidualAt the point of the ellipsoid at (lon, lat) degrees and height 0.
double EvaluateResidual(const CalibratedDopplerResidual& residual, double lon, double lat);

inline ResidualVariationBound VariationBound(const CalibratedDopplerResidual& residual) {
  // Both fixed terms enter; a bound on their sum's rounding covers each.
  const double fixedTerms = std::fabs(residual.referenceTerm) + std::fabs(residual.measured);
  return DopplerVariationBound(residual.sat1, residual.sat2, residual.freqTarget, fixedTerms);
}

}  // namespace tuka

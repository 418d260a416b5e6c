// Residual of the frequency-difference line of one satellite at two epochs
// (SingleStar_PCX).
#pragma once

#include "DLL_TUKA.h"
#include "earth_model.h"
#include "measurement_models.h"
#include "residual_variation_bound.h"

namespace tuka {

struct SingleStarDopplerResidual {
  SatState satA;    // the satellite at the first epoch
  SatState satB;    // the satellite at the second epoch
  double freq;      // carrier, Hz
  double measured;  // fdoa, Hz
};

// DopplerDifference(X, satA, satB, freq) - fdoa, hertz. Nothing is
// calibrated.
inline double ResidualAt(const SingleStarDopplerResidual& residual, const EcefPoint& x) {
  return DopplerDifference(x, residual.satA, residual.satB, residual.freq) - residual.measured;
}

// ResidualAt the point of the ellipsoid at (lon, lat) degrees and height 0.
double EvaluateResidual(const SingleStarDopplerResidual& residual, double lon, double lat);

inline ResidualVariationBound VariationBound(const SingleStarDopplerResidual& residual) {
  return DopplerVariationBound(residual.satA, residual.satB, residual.freq, residual.measured);
}

}  // namespace tuka

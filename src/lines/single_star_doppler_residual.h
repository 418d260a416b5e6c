// Residual of the frequency-difference line of one satellite at two epochs
// (SingleStar_PCX).
#pragma once

#include "DLL_TUKA.h"

namespace tuka {

struct SingleStarDopplerResidual {
  SatState satA;    // the satellite at the first epoch
  SatState satB;    // the satellite at the second epoch
  double freq;      // carrier, Hz
  double measured;  // fdoa, Hz
};

// DopplerDifference(X, satA, satB, freq) - fdoa, hertz, for X on the
// ellipsoid at (lon, lat) degrees and height 0. Nothing is calibrated.
double EvaluateResidual(const SingleStarDopplerResidual& residual, double lon, double lat);

}  // namespace tuka

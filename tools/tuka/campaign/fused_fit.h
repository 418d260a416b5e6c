// One weighted least-squares fit over all of a campaign's rows: the emitter
// on the ellipsoid at the problem's height (its east and north offsets are
// the unknowns) and one carrier offset per set of epochs, weighted by the
// full covariance of the rows, whitened through its Cholesky factor, and
// solved by Levenberg-Marquardt.
#pragma once

#include <vector>

#include "DLL_TUKA.h"
#include "campaign/fusion_rows.h"
#include "error/error_ellipse.h"

namespace tuka_tool {

struct FusedFit {
  bool solved = false;             // a finite solution with a determined covariance
  GeoPoint position{};             // height: the problem's
  std::vector<double> biases;      // Hz, the carrier offsets
  EastNorthCovariance plane;       // m^2, of the position at `position`
  double chiSquare = 0.0;          // r^T Sigma^-1 r
  int degrees = 0;                 // rows minus unknowns
  double pValue = 0.0;             // NaN with no degree of freedom
  std::vector<double> residuals;   // model minus measured per row, m or Hz
  std::vector<double> normalised;  // residual over its own deviation; NaN where the fit pins it
  int iterations = 0;
};

// The geodetic point `east` and `north` metres from `origin` along its local
// axes, at `height` above the ellipsoid (first order in the offsets).
GeoPoint MovedBy(const GeoPoint& origin, double east_m, double north_m, double height_m);

// The fit from `start` (its height is replaced by the problem's). Carrier
// offsets start at the mean misfit of their epochs. Not solved when the rows
// cannot determine the unknowns (fewer rows than unknowns, a singular
// covariance) or the iteration leaves the finite numbers.
FusedFit FitFrom(const FusionProblem& problem, const GeoPoint& start);

}  // namespace tuka_tool

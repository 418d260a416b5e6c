// The first-order error of a fix: how the noise of the measurements and of
// the ephemerides moves a refined candidate, as an ellipse in the local
// east-north plane. docs/error-ellipses.md gives the formulas.
#pragma once

#include <string>
#include <vector>

#include "DLL_TUKA.h"
#include "error/error_ellipse.h"
#include "model/small_matrix.h"
#include "scenario/scenario.h"

namespace tuka_tool {

struct PredictedError {
  Matrix3 ecef{};                    // covariance of the position, Earth-fixed, m^2
  EastNorthCovariance plane;         // its east-north block at the candidate
  ErrorEllipse sigma;                // the one-sigma ellipse of `plane`
  double cep50 = 0.0;                // m
  double cep95 = 0.0;                // m
  double rms = 0.0;                  // m, sqrt(trace of `plane`)
  std::vector<std::string> sources;  // what it holds (ErrorSources)
  // How far the equations bend over the 95 % ellipse (EllipseBend_sigma):
  // beyond kLinearityLimit_sigma the first-order ellipse is not to be
  // trusted, and reports say so.
  double bend_sigma = 0.0;
};

// Whether the first-order ellipse of `error` can be trusted.
bool FirstOrderHolds(const PredictedError& error);

// Cov(P) = J^-1 Sigma J^-T with the fix's Jacobian J at `candidate` and the
// covariance Sigma of its equations (MeasurementCovariance), projected onto
// the east-north plane at `candidate`. The ellipse of probability p has the
// axes of `sigma` times EllipseScale(p).
PredictedError PredictError(const Scenario& scenario, const NoiseSettings& noise,
                            const GeoPoint& candidate);

}  // namespace tuka_tool

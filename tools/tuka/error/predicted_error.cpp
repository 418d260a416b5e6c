/*
 * Carries the covariance of the equations through the inverse Jacobian to an Earth-fixed position
 * covariance, then projects that onto the local east and north axes. The Jacobian and the
 * covariance are taken at the same point and used again to measure the bend. That step takes the
 * finished plane figures as input, so it must follow ErrorOfPlane.
 */
#include "error/predicted_error.h"

#include "error/ellipse_linearity.h"
#include "error/error_sources.h"
#include "error/measurement_covariance.h"
#include "error/plane_error.h"
#include "geodetic_conversion.h"
#include "model/fix_jacobian.h"
#include "model/local_frame.h"

namespace tuka_tool {
namespace {

// Computes u^T m v for a row-major m: with one unit vector given twice it is the variance along
// it, with two the covariance between them.
double Quadratic(const Matrix3& m, const tuka::EcefPoint& u, const tuka::EcefPoint& v) {
  const double a[] = {u.x, u.y, u.z};
  const double b[] = {v.x, v.y, v.z};
  double sum = 0.0;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) sum += a[i] * m[3 * i + j] * b[j];
  }
  return sum;
}

}  // namespace

PredictedError PredictError(const Scenario& scenario, const NoiseSettings& noise,
                            const GeoPoint& candidate) {
  const tuka::EcefPoint p = tuka::GeodeticToEcef(candidate);
  const Matrix3 jacobian = FixJacobian(scenario, p);
  const Matrix3 inverse = Inverse(jacobian);
  const Matrix3 sigma = MeasurementCovariance(scenario, noise, EphemerisSensitivity(scenario, p));
  const Matrix3 ecef = Product(Product(inverse, sigma), Transposed(inverse));
  const LocalFrame frame = LocalFrameAt(candidate);
  PredictedError out = ErrorOfPlane({Quadratic(ecef, frame.east, frame.east),
                                     Quadratic(ecef, frame.east, frame.north),
                                     Quadratic(ecef, frame.north, frame.north)});
  out.ecef = ecef;
  out.sources = ErrorSources(scenario, noise);
  out.bend_sigma = EllipseBend_sigma(scenario, candidate, out, jacobian, sigma);
  return out;
}

// A bend exactly at the limit still holds.
bool FirstOrderHolds(const PredictedError& error) {
  return !(error.bend_sigma > kLinearityLimit_sigma);
}

}  // namespace tuka_tool

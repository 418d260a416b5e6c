/*
 * Measures how far the fix's first two equations depart from their linear form at the ends of the
 * 95 % ellipse's major axis. Each end is evaluated once with the full model and once with the
 * Jacobian, and the gap is weighed by the covariance of those two equations. The result is in
 * standard deviations, so it can be compared with a fixed limit.
 */
#include "error/ellipse_linearity.h"

#include <algorithm>
#include <cmath>

#include "error/error_ellipse.h"
#include "error/measurement_covariance.h"
#include "geodetic_conversion.h"
#include "model/fix_jacobian.h"
#include "model/fix_model.h"
#include "model/local_frame.h"

namespace tuka_tool {

// Works out the Jacobian and the covariance at the candidate, then leaves the rest to the other
// overload. A caller that already has both can use that one directly and save the work.
double EllipseBend_sigma(const Scenario& scenario, const NoiseSettings& noise,
                         const GeoPoint& candidate, const PredictedError& error) {
  const tuka::EcefPoint c = tuka::GeodeticToEcef(candidate);
  return EllipseBend_sigma(
      scenario, candidate, error, FixJacobian(scenario, c),
      MeasurementCovariance(scenario, noise, EphemerisSensitivity(scenario, c)));
}

double EllipseBend_sigma(const Scenario& scenario, const GeoPoint& candidate,
                         const PredictedError& error, const Matrix3& jacobian,
                         const Matrix3& sigma) {
  // For a one-sigma major axis of 10 km the ends lie about 24.5 km from the candidate.
  const double reach = EllipseScale(0.95) * error.sigma.semiMajor;
  if (!(reach > 0.0) || !std::isfinite(reach)) return 0.0;
  const tuka::EcefPoint c = tuka::GeodeticToEcef(candidate);
  // The 2x2 block of rows 1 and 2, inverted.
  const double det = sigma[0] * sigma[4] - sigma[1] * sigma[3];
  // A covariance that cannot be inverted gives no metric to measure in, and the bend is returned
  // as 0.
  if (!(det > 0.0)) return 0.0;
  const double inv[4] = {sigma[4] / det, -sigma[1] / det, -sigma[3] / det, sigma[0] / det};
  const std::array<double, 3> at_candidate = FixModelValues(scenario, c);
  const LocalFrame frame = LocalFrameAt(candidate);
  const double angle = error.sigma.orientation * 3.14159265358979323846 / 180.0;
  // Orientation counts from north toward east, so the sine goes with east: 90 degrees gives east
  // 1, north 0.
  const double east = std::sin(angle), north = std::cos(angle);
  double worst = 0.0;
  // Both ends are tried, as the bend need not be the same on the two sides.
  for (const double side : {-1.0, 1.0}) {
    GeoPoint end = GeodeticAt(frame, {side * reach * east, side * reach * north});
    // Keeps the end at the candidate's height, so that leaving the tangent plane does not add a
    // change of height.
    end.height = candidate.height;
    const tuka::EcefPoint p = tuka::GeodeticToEcef(end);
    const std::array<double, 3> values = FixModelValues(scenario, p);
    // The linear prediction along the tangent plane.
    const double step[3] = {side * reach * (frame.east.x * east + frame.north.x * north),
                            side * reach * (frame.east.y * east + frame.north.y * north),
                            side * reach * (frame.east.z * east + frame.north.z * north)};
    double r[2];
    for (int row = 0; row < 2; ++row) {
      double linear = 0.0;
      for (int k = 0; k < 3; ++k) linear += jacobian[3 * row + k] * step[k];
      r[row] = values[row] - at_candidate[row] - linear;
    }
    // The squared length of the remainder in the covariance's metric. With a unit covariance,
    // remainders of 3 and 4 give 25, a bend of 5. Rounding could push a tiny value below 0, hence
    // the clamp before the root.
    const double m =
        r[0] * (inv[0] * r[0] + inv[1] * r[1]) + r[1] * (inv[2] * r[0] + inv[3] * r[1]);
    worst = std::max(worst, std::sqrt(std::max(0.0, m)));
  }
  return worst;
}

}  // namespace tuka_tool

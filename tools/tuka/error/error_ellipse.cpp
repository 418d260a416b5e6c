/*
 * Turns an east-north covariance into ellipse axes and a direction, and gives the scale and
 * distance that relate such an ellipse to a probability.
 */
#include "error/error_ellipse.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tuka_tool {

ErrorEllipse EllipseOf(const EastNorthCovariance& c) {
  // The eigenvalues are mean + spread and mean - spread. With ee = 9, nn = 4, en = 0 they are 6.5
  // + 2.5 and 6.5 - 2.5, so the axes are 3 and 2 and the angle is 90, due east.
  const double mean = 0.5 * (c.ee + c.nn);
  const double half = 0.5 * (c.ee - c.nn);
  const double spread = std::sqrt(half * half + c.en * c.en);
  ErrorEllipse e;
  e.semiMajor = std::sqrt(std::max(mean + spread, 0.0));
  e.semiMinor = std::sqrt(std::max(mean - spread, 0.0));
  double angle = 0.5 * std::atan2(2.0 * c.en, c.nn - c.ee) * 180.0 / M_PI;
  if (angle < 0.0) angle += 180.0;
  // Adding 180 to a tiny negative angle can round to exactly 180, which is brought back to 0.
  e.orientation = angle >= 180.0 ? angle - 180.0 : angle;
  return e;
}

double EllipseScale(double probability) { return std::sqrt(-2.0 * std::log(1.0 - probability)); }

double MahalanobisSquared(const EastNorthCovariance& c, double east_m, double north_m) {
  const double determinant = c.ee * c.nn - c.en * c.en;
  if (!(determinant > 0.0)) {
    return east_m == 0.0 && north_m == 0.0 ? 0.0 : std::numeric_limits<double>::infinity();
  }
  return (c.nn * east_m * east_m - 2.0 * c.en * east_m * north_m + c.ee * north_m * north_m) /
         determinant;
}

}  // namespace tuka_tool

#include "error/circular_error.h"

#include <cmath>

namespace tuka_tool {

// With a >= b the axes and x along the major one,
//   P(r) = integral over |x| <= r of phi(x / a) / a * erf(sqrt(r^2 - x^2) / (b sqrt 2)) dx,
// and x = r sin t turns it into a smooth integral over t in (-pi/2, pi/2),
// which Simpson's rule handles.
double ProbabilityWithin(const ErrorEllipse& e, double radius_m) {
  const double a = e.semiMajor;
  const double b = e.semiMinor;
  if (!(radius_m > 0.0)) return 0.0;
  if (!(a > 0.0)) return 1.0;
  const int intervals = 512;
  const double h = M_PI / intervals;
  double sum = 0.0;
  for (int i = 0; i <= intervals; ++i) {
    const double t = -0.5 * M_PI + i * h;
    const double x = radius_m * std::sin(t);
    const double across = radius_m * std::cos(t);
    const double inside = b > 0.0 ? std::erf(across / (b * M_SQRT2)) : 1.0;
    const double value =
        across / a * std::exp(-0.5 * (x / a) * (x / a)) / std::sqrt(2.0 * M_PI) * inside;
    const double weight = (i == 0 || i == intervals) ? 1.0 : (i % 2 == 1 ? 4.0 : 2.0);
    sum += weight * value;
  }
  return sum * h / 3.0;
}

double CircularErrorRadius(const ErrorEllipse& e, double probability) {
  // A circular error of the major axis's spread holds the least in a given
  // circle: its radius bounds the answer.
  double low = 0.0;
  double high = e.semiMajor * EllipseScale(probability);
  if (!(high > 0.0)) return 0.0;
  for (int i = 0; i < 60; ++i) {
    const double middle = 0.5 * (low + high);
    if (ProbabilityWithin(e, middle) < probability) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return 0.5 * (low + high);
}

}  // namespace tuka_tool

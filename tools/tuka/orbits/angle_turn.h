// Sine and cosine of an angle carried through a small change of the angle,
// without calling the trigonometric functions again: the propagator's
// corrections to its angles are mostly below a hundredth of a radian.
#pragma once

#include <cmath>

namespace tuka_tool {

// Given sin and cos of an angle a, sets them to those of a + delta by
// series (within 2e-15) and returns true; returns false, leaving them, when
// |delta| is 1e-2 rad or more.
inline bool TurnAngleSlightly(double delta, double& sin_a, double& cos_a) {
  if (std::fabs(delta) >= 1.0e-2) return false;
  const double d2 = delta * delta;
  // Taylor series; products by the reciprocals, which the compiler may not
  // substitute for the divisions itself.
  const double sin_d =
      delta * (1.0 - d2 * (1.0 / 6.0) * (1.0 - d2 * (1.0 / 20.0) * (1.0 - d2 * (1.0 / 42.0))));
  const double cos_d = 1.0 - d2 * 0.5 * (1.0 - d2 * (1.0 / 12.0) * (1.0 - d2 * (1.0 / 30.0)));
  const double s = sin_a * cos_d + cos_a * sin_d;
  cos_a = cos_a * cos_d - sin_a * sin_d;
  sin_a = s;
  return true;
}

}  // namespace tuka_tool

#include "orbits/gmst.h"

#include <cmath>

namespace tuka_tool {

double GreenwichMeanSiderealTime(double jd_ut1_whole, double jd_ut1_fraction) {
  constexpr double kTwoPi = 6.283185307179586;
  const double centuries = ((jd_ut1_whole - 2451545.0) + jd_ut1_fraction) / 36525.0;
  const double seconds =
      ((-6.2e-6 * centuries + 0.093104) * centuries + (876600.0 * 3600.0 + 8640184.812866)) *
          centuries +
      67310.54841;
  // 240 s of sidereal time per degree.
  double radians = std::fmod(seconds * (kTwoPi / 360.0) / 240.0, kTwoPi);
  if (radians < 0.0) radians += kTwoPi;
  return radians;
}

}  // namespace tuka_tool

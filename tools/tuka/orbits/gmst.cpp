#include "orbits/gmst.h"

#include <cmath>

namespace tuka_tool {

double GreenwichMeanSiderealTime(double jd_ut1_whole, double jd_ut1_fraction) {
  constexpr double kTwoPi = 6.283185307179586;
  const double days = (jd_ut1_whole - 2451545.0) + jd_ut1_fraction;
  const double centuries = days / 36525.0;
  // The expression's 876600 h per century is the whole turns of the days
  // plus the part of a day: kept apart, so that GMST keeps its digits.
  const double whole_part = jd_ut1_whole - 2451545.0;
  const double part_of_day = (whole_part - std::floor(whole_part)) + jd_ut1_fraction;
  const double seconds =
      ((-6.2e-6 * centuries + 0.093104) * centuries + 8640184.812866) * centuries + 67310.54841 +
      86400.0 * (part_of_day - std::floor(part_of_day));
  // 240 s of sidereal time per degree.
  double radians = std::fmod(seconds * (kTwoPi / 360.0) / 240.0, kTwoPi);
  if (radians < 0.0) radians += kTwoPi;
  return radians;
}

}  // namespace tuka_tool

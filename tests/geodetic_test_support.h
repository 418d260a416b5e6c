// What the geodetic conversion tests share: an independent pi and polar
// radius, longitude differences, and points printed in full for messages.
#pragma once

#include <cmath>
#include <sstream>
#include <string>

#include "DLL_TUKA.h"
#include "earth_model.h"

namespace tuka {
namespace geodetic_test {

// Full-precision pi, for expectations that are about geometry rather than
// about the library's own PI.
inline constexpr double kTruePi = 3.14159265358979323846;
// Polar semi-axis of the library's ellipsoid, computed independently of the
// conversions.
inline const double kPolarRadius = EARTH_A * std::sqrt(ONE_MINUS_E2);

// Difference of two longitudes, reduced to [-180, 180].
inline double LongitudeGap(double a, double b) {
  double gap = std::fmod(a - b, 360.0);
  if (gap > 180.0) gap -= 360.0;
  if (gap < -180.0) gap += 360.0;
  return gap;
}

inline std::string Describe(const EcefPoint& p) {
  std::ostringstream out;
  out.precision(17);
  out << "(" << p.x << ", " << p.y << ", " << p.z << ")";
  return out.str();
}

inline std::string Describe(const GeoPoint& g) {
  std::ostringstream out;
  out.precision(17);
  out << "(lon " << g.lon << ", lat " << g.lat << ", height " << g.height << ")";
  return out.str();
}

}  // namespace geodetic_test
}  // namespace tuka

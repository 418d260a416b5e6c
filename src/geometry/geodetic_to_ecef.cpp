/*
 * Places a geodetic position in Cartesian metres using the ellipsoid's radius at its latitude.
 */
#include <cmath>

#include "geodetic_conversion.h"

namespace tuka {

EcefPoint GeodeticToEcef(const GeoPoint& geodetic) {
  const double phi = DEG2RAD * geodetic.lat;
  const double lambda = DEG2RAD * geodetic.lon;
  const double h = geodetic.height;

  const double s = std::sin(phi);
  // Prime-vertical radius of curvature.
  const double n = EARTH_A / std::sqrt(1.0 - s * EARTH_E2 * s);
  const double cosPhi = std::cos(phi);

  EcefPoint ecef;
  // MakeParallel repeats this arithmetic for height 0 and promises identical bits, so keep the
  // operation order matched.
  ecef.x = std::cos(lambda) * (n + h) * cosPhi;
  ecef.y = std::sin(lambda) * (n + h) * cosPhi;
  ecef.z = (n * ONE_MINUS_E2 + h) * s;
  return ecef;
}

}  // namespace tuka

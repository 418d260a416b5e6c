#include <cmath>

#include "geodetic_conversion.h"

namespace tuka {

namespace {

// Longitude of (x, y) in degrees, in (-180, 180]. Uses the single-argument
// arc tangent of y / x, so x = 0 gives +-90 by the sign of y, and x = y = 0
// gives NaN. x = -0 is divided as +0 (adding 0 changes no other x): a point
// on the +90 meridian written with x = -0 would otherwise give y / x = -inf
// and be reported at -90, since -0 is not below 0 and gets no half-turn.
double LongitudeOf(double x, double y) {
  double lambda = std::atan(y / (x + 0.0));
  if (x < 0.0) {
    lambda = lambda + PI;
  }
  double lon = lambda * 180.0 / PI;
  if (lon > 180.0) {
    lon = lon - 360.0;
  }
  return lon;
}

}  // namespace

// Iterates on the correction dZ that, added to z, makes the point's latitude
// direction meet the equatorial plane at the prime-vertical radius.
//
// The pass cap: above about 50 degrees of latitude dZ exceeds 32768 m, where
// one unit in the last place is 7.3e-12 m, close to the stopping threshold of
// 1e-11 m. There rounding can leave dZ alternating between two neighbours two
// units apart, which never passes the test. A converging point settles within
// ten passes (the error shrinks by about e^2 per pass), so a cap of 50 changes
// no converging result. An alternating one ends on the last pass's s, R and N,
// which differ from those of the other value of the alternation by no more
// than its width; with period two and an even cap, the pass that ends it is
// the same one of the pair as the pass that began it.
GeoPoint EcefToGeodeticCountingPasses(const EcefPoint& ecef, int& passes) {
  const double x = ecef.x;
  const double y = ecef.y;
  const double z = ecef.z;
  const double p2 = y * y + x * x;

  double deltaZ = EARTH_E2 * z;
  double s = 0.0;
  double r = 0.0;
  double n = 0.0;
  passes = 0;
  for (;;) {
    const double zPrime = z + deltaZ;
    r = std::sqrt(zPrime * zPrime + p2);
    s = zPrime / r;
    n = EARTH_A / std::sqrt(1.0 - s * EARTH_E2 * s);
    const double deltaZNew = n * EARTH_E * EARTH_E * s;
    ++passes;
    // A NaN difference is not greater than the threshold, so it stops too.
    if (!(std::fabs(deltaZNew - deltaZ) > 1e-11) || passes == ECEF_TO_GEODETIC_MAX_PASSES) {
      break;
    }
    deltaZ = deltaZNew;
  }

  GeoPoint geodetic;
  geodetic.lon = LongitudeOf(x, y);
  geodetic.lat = std::asin(s) * 180.0 / PI;
  geodetic.height = r - n;
  return geodetic;
}

GeoPoint EcefToGeodetic(const EcefPoint& ecef) {
  int passes = 0;
  return EcefToGeodeticCountingPasses(ecef, passes);
}

}  // namespace tuka

// Points on one parallel of the ellipsoid at height 0, with the factors they
// all share computed once.
#pragma once

#include <cmath>

#include "earth_model.h"

namespace tuka {

// What GeodeticToEcef computes from the latitude alone when the height is 0.
struct Parallel {
  double cosPhi;
  double radiusPlusHeight;  // N + 0
  double z;
};

// The same operations, in the same order and on the same values, as
// GeodeticToEcef at height 0, so every point built from it has the bits that
// GeodeticToEcef gives.
inline Parallel MakeParallel(double lat) {
  const double phi = DEG2RAD * lat;
  const double h = 0.0;
  const double s = std::sin(phi);
  const double n = EARTH_A / std::sqrt(1.0 - s * EARTH_E2 * s);
  Parallel parallel;
  parallel.cosPhi = std::cos(phi);
  parallel.radiusPlusHeight = n + h;
  parallel.z = (n * ONE_MINUS_E2 + h) * s;
  return parallel;
}

// GeodeticToEcef(lon, lat, 0) for the parallel of lat, given the cosine and
// sine of DEG2RAD * lon.
inline EcefPoint PointOnParallel(const Parallel& parallel, double cosLambda, double sinLambda) {
  return {cosLambda * parallel.radiusPlusHeight * parallel.cosPhi,
          sinLambda * parallel.radiusPlusHeight * parallel.cosPhi, parallel.z};
}

// The radius of the parallel, |x| and |y| of its points being at most this
// times |cos| and |sin| of the longitude.
inline double RadiusOf(const Parallel& parallel) {
  return std::fabs(parallel.radiusPlusHeight * parallel.cosPhi);
}

// Every point the library places on the ellipsoid lies at most this far from
// the centre: N <= EARTH_A / sqrt(1 - EARTH_E2) = 6399593.6 m, with room for
// rounding.
inline constexpr double ELLIPSOID_RADIUS_BOUND = 6.4e6;

}  // namespace tuka

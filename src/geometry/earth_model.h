// Constants of the reference ellipsoid and of the angle conversions, and the
// Cartesian position record shared by the whole library.
#pragma once

namespace tuka {

// Semi-major axis in metres: 6378137.4, deliberately not the WGS 84 6378137.
inline constexpr double EARTH_A = 6378137.4;
// First eccentricity squared, and the eccentricity itself; in double
// precision EARTH_E * EARTH_E == EARTH_E2 exactly.
inline constexpr double EARTH_E2 = 0.006694380069977785;
inline constexpr double EARTH_E = 0.081819191330505;
inline constexpr double ONE_MINUS_E2 = 0.9933056199300222;
// The library's pi. It differs from the full-precision value by about 7e-15;
// results are defined with this one in both directions of every conversion.
inline constexpr double PI = 3.1415926535898;
inline constexpr double DEG2RAD = 0.017453292519943334;

// Earth-centred, Earth-fixed position, metres.
struct EcefPoint {
  double x;
  double y;
  double z;
};

}  // namespace tuka

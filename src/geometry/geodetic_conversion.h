// Conversions between geodetic positions (GeoPoint) and Earth-centred,
// Earth-fixed Cartesian positions (EcefPoint).
#pragma once

#include "DLL_TUKA.h"
#include "earth_model.h"

namespace tuka {

// Closed form. Reads all of `geodetic` before writing anything.
EcefPoint GeodeticToEcef(const GeoPoint& geodetic);

// Iterative; see ecef_to_geodetic.cpp. lon comes back in (-180, 180].
GeoPoint EcefToGeodetic(const EcefPoint& ecef);

// Upper bound on the passes of EcefToGeodetic.
inline constexpr int ECEF_TO_GEODETIC_MAX_PASSES = 50;

// EcefToGeodetic, also reporting how many passes the iteration made
// (1 to ECEF_TO_GEODETIC_MAX_PASSES).
GeoPoint EcefToGeodeticCountingPasses(const EcefPoint& ecef, int& passes);

// The point beneath a satellite: EcefToGeodetic of its position. Its height
// is the satellite's height above the ellipsoid.
GeoPoint SubSatellitePoint(const SatState& satellite);

// The position part of a state vector.
inline EcefPoint PositionOf(const SatState& satellite) {
  return {satellite.x, satellite.y, satellite.z};
}

// The velocity part of a state vector.
inline EcefPoint VelocityOf(const SatState& satellite) {
  return {satellite.vx, satellite.vy, satellite.vz};
}

}  // namespace tuka

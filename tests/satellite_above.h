// Satellite states placed above a geodetic point, for building scenarios.
#pragma once

#include "DLL_TUKA.h"
#include "geodetic_conversion.h"

// A satellite above (lon, lat) at the given height, with a velocity. At
// lat 0 the position lies exactly on the equatorial plane, so its
// sub-satellite latitude is exactly 0.
inline SatState SatelliteAbove(double lon, double lat, double height, double vx = 0.0,
                               double vy = 0.0, double vz = 0.0) {
  const tuka::EcefPoint p = tuka::GeodeticToEcef(GeoPoint{lon, lat, height});
  return SatState{p.x, p.y, p.z, vx, vy, vz};
}

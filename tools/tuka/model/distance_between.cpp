/*
 * Measures the chord through the Earth between two geodetic points, via Earth-centred coordinates.
 */
#include "model/distance_between.h"

#include "geodetic_conversion.h"
#include "vector3.h"

namespace tuka_tool {

double DistanceBetween(const GeoPoint& a, const GeoPoint& b) {
  return tuka::Norm(tuka::Difference(tuka::GeodeticToEcef(a), tuka::GeodeticToEcef(b)));
}

}  // namespace tuka_tool

#include "model/geodesic_distance.h"

#include <GeographicLib/Geodesic.hpp>
#include <cmath>

#include "earth_model.h"

namespace tuka_tool {

double GeodesicDistance(const GeoPoint& a, const GeoPoint& b) {
  // Built once; the object is immutable and safe to share between threads.
  static const GeographicLib::Geodesic ellipsoid(tuka::EARTH_A,
                                                 1.0 - std::sqrt(1.0 - tuka::EARTH_E2));
  double distance = 0.0;
  ellipsoid.Inverse(a.lat, a.lon, b.lat, b.lon, distance);
  return distance;
}

}  // namespace tuka_tool

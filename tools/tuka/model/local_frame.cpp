/*
 * Converts between Earth-fixed points and east/north offsets around an origin: LocalFrameAt builds
 * the axes, EastNorthOf projects onto them and GeodeticAt goes back from an offset.
 */
#include "model/local_frame.h"

#include <cmath>

#include "geodetic_conversion.h"
#include "vector3.h"

namespace tuka_tool {

LocalFrame LocalFrameAt(const GeoPoint& point) {
  const double degree = M_PI / 180.0;
  const double sinLon = std::sin(point.lon * degree), cosLon = std::cos(point.lon * degree);
  const double sinLat = std::sin(point.lat * degree), cosLat = std::cos(point.lat * degree);
  // At longitude 0 and latitude 0 the axes are east (0, 1, 0), north (0, 0, 1) and up (1, 0, 0).
  return {tuka::GeodeticToEcef(point),
          {-sinLon, cosLon, 0.0},
          {-sinLat * cosLon, -sinLat * sinLon, cosLat},
          {cosLat * cosLon, cosLat * sinLon, sinLat}};
}

EastNorth EastNorthOf(const LocalFrame& frame, const tuka::EcefPoint& p) {
  const tuka::EcefPoint d = tuka::Difference(p, frame.origin);
  // The part of d along up is dropped, so GeodeticAt leads back to p only when p lies in the
  // tangent plane.
  return {tuka::Dot(d, frame.east), tuka::Dot(d, frame.north)};
}

GeoPoint GeodeticAt(const LocalFrame& frame, const EastNorth& offset) {
  const tuka::EcefPoint& o = frame.origin;
  const tuka::EcefPoint p{o.x + offset.east * frame.east.x + offset.north * frame.north.x,
                          o.y + offset.east * frame.east.y + offset.north * frame.north.y,
                          o.z + offset.east * frame.east.z + offset.north * frame.north.z};
  return tuka::EcefToGeodetic(p);
}

}  // namespace tuka_tool

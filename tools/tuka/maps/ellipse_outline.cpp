/*
 * Scales the sigma axes of a predicted error to the asked probability, walks round that ellipse in
 * the tangent plane at the centre and turns each step back into longitude and latitude.
 */
#include "maps/ellipse_outline.h"

#include <cmath>

#include "model/local_frame.h"

namespace tuka_tool {

Polyline EllipseOutline(const GeoPoint& centre, const PredictedError& error, double probability) {
  const LocalFrame frame = LocalFrameAt(centre);
  const double k = EllipseScale(probability);
  const double a = k * error.sigma.semiMajor;
  const double b = k * error.sigma.semiMinor;
  const double azimuth = error.sigma.orientation * M_PI / 180.0;
  // Unit vectors of the axes in (east, north): the major axis at `azimuth`
  // from north toward east.
  const double majorE = std::sin(azimuth), majorN = std::cos(azimuth);
  const double minorE = std::cos(azimuth), minorN = -std::sin(azimuth);
  Polyline outline;
  const int steps = 72;
  for (int i = 0; i <= steps; ++i) {
    // i % steps brings the last angle back to exactly 0, so the closing point equals the first;
    // sin(2 pi) would leave a rounding remainder.
    const double t = 2.0 * M_PI * (i % steps) / steps;
    const double u = a * std::cos(t), v = b * std::sin(t);
    const GeoPoint p = GeodeticAt(frame, {u * majorE + v * minorE, u * majorN + v * minorN});
    // With the centre at 179.9 and p.lon at -179.9, remainder(-359.8, 360) is 0.2 and the point is
    // stored at 180.1.
    outline.push_back({centre.lon + std::remainder(p.lon - centre.lon, 360.0), p.lat});
  }
  return outline;
}

}  // namespace tuka_tool

#include "visible_region.h"

#include <algorithm>
#include <cmath>

#include "geodetic_conversion.h"
#include "vector3.h"

namespace tuka_tool {
namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;

// Border points sampled around each satellite's footprint, and the
// bisection steps that place each one (to 1e-5 degree).
constexpr int kBorderSamples = 720;
constexpr int kBisectionSteps = 24;
// Farther than any footprint reaches from its centre: a footprint is less
// than a hemisphere.
constexpr double kBeyondFootprint = 95.0 * kDegree;

struct Direction {
  double x, y, z;
};

Direction UnitVector(double lonDeg, double latDeg) {
  const double lon = lonDeg * kDegree;
  const double lat = latDeg * kDegree;
  return {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
}

GeoPoint PointOf(const Direction& d) {
  const double horizontal = std::sqrt(d.x * d.x + d.y * d.y);
  return {std::atan2(d.y, d.x) / kDegree, std::atan2(d.z, horizontal) / kDegree, 0.0};
}

// The point at angle psi from the centre of a footprint, towards azimuth
// alpha, on the sphere of directions (read back as geodetic coordinates:
// only a parametrisation of the ground, along which the elevation falls).
GeoPoint AlongAzimuth(const GeoPoint& centre, double alpha, double psi) {
  const Direction c = UnitVector(centre.lon, centre.lat);
  const double lon = centre.lon * kDegree;
  const double lat = centre.lat * kDegree;
  const Direction north = {-std::sin(lat) * std::cos(lon), -std::sin(lat) * std::sin(lon),
                           std::cos(lat)};
  const Direction east = {-std::sin(lon), std::cos(lon), 0.0};
  const double cp = std::cos(psi), sp = std::sin(psi);
  const double ca = std::cos(alpha), sa = std::sin(alpha);
  return PointOf({cp * c.x + sp * (ca * north.x + sa * east.x),
                  cp * c.y + sp * (ca * north.y + sa * east.y),
                  cp * c.z + sp * (ca * north.z + sa * east.z)});
}

// The last point seen along one azimuth from the sub-satellite point.
GeoPoint BorderPoint(const tuka::EcefPoint& satellite, const GeoPoint& centre, double alpha) {
  double seen = 0.0;
  double unseen = kBeyondFootprint;
  for (int step = 0; step < kBisectionSteps; ++step) {
    const double mid = 0.5 * (seen + unseen);
    if (SeesAboveHorizon(satellite, AlongAzimuth(centre, alpha, mid))) {
      seen = mid;
    } else {
      unseen = mid;
    }
  }
  return AlongAzimuth(centre, alpha, seen);
}

// The longitude of the mean of the satellites' directions: the meridian the
// box is centred on.
double MeanMeridian(const std::vector<tuka::EcefPoint>& satellites) {
  double x = 0.0, y = 0.0;
  for (const tuka::EcefPoint& s : satellites) {
    const double r = tuka::Norm(s);
    x += s.x / r;
    y += s.y / r;
  }
  return std::atan2(y, x) / kDegree;
}

double Unwrapped(double lon, double around) {
  return lon + 360.0 * std::round((around - lon) / 360.0);
}

}  // namespace

bool SeesAboveHorizon(const tuka::EcefPoint& position, const GeoPoint& point) {
  const tuka::EcefPoint x = tuka::GeodeticToEcef(point);
  const double lon = point.lon * kDegree;
  const double lat = point.lat * kDegree;
  const tuka::EcefPoint up = {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon),
                              std::sin(lat)};
  return tuka::Dot(tuka::Difference(position, x), up) >= 0.0;
}

bool SeenByAll(const std::vector<tuka::EcefPoint>& satellites, const GeoPoint& point) {
  for (const tuka::EcefPoint& s : satellites) {
    if (!SeesAboveHorizon(s, point)) return false;
  }
  return true;
}

std::optional<SearchBox> VisibleRegionBox(const std::vector<tuka::EcefPoint>& satellites) {
  if (satellites.empty()) return std::nullopt;
  for (const tuka::EcefPoint& s : satellites) {
    if (!(std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.z))) return std::nullopt;
    if (!(tuka::Norm(s) > tuka::EARTH_A)) return std::nullopt;
  }
  const double meridian = MeanMeridian(satellites);
  // The region is the intersection of the footprints; its border is made of
  // the parts of each footprint's border that the other satellites see.
  bool any = false;
  SearchBox box{};
  for (std::size_t i = 0; i < satellites.size(); ++i) {
    const GeoPoint centre = tuka::EcefToGeodetic(satellites[i]);
    for (int k = 0; k < kBorderSamples; ++k) {
      const double alpha = 360.0 * kDegree * k / kBorderSamples;
      const GeoPoint p = BorderPoint(satellites[i], {centre.lon, centre.lat, 0.0}, alpha);
      if (!SeenByAll(satellites, p)) continue;
      const double lon = Unwrapped(p.lon, meridian);
      if (!any) {
        box = {p.lat, p.lat, lon, lon};  // latMin, latMax, lonMin, lonMax
        any = true;
      }
      box.lonMin = std::min(box.lonMin, lon);
      box.lonMax = std::max(box.lonMax, lon);
      box.latMin = std::min(box.latMin, p.lat);
      box.latMax = std::max(box.latMax, p.lat);
    }
  }
  if (!any) return std::nullopt;
  box.latMin = std::max(box.latMin - VISIBLE_REGION_MARGIN, -90.0);
  box.latMax = std::min(box.latMax + VISIBLE_REGION_MARGIN, 90.0);
  box.lonMin -= VISIBLE_REGION_MARGIN;
  box.lonMax += VISIBLE_REGION_MARGIN;
  const bool north = SeenByAll(satellites, {meridian, 90.0, 0.0});
  const bool south = SeenByAll(satellites, {meridian, -90.0, 0.0});
  if (north) box.latMax = 90.0;
  if (south) box.latMin = -90.0;
  if (north || south || box.lonMax - box.lonMin > 360.0) {
    box.lonMin = meridian - 180.0;
    box.lonMax = meridian + 180.0;
  }
  return box;
}

}  // namespace tuka_tool

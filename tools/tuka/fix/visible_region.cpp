#include "fix/visible_region.h"

#include <algorithm>
#include <cmath>

#include "geodetic_conversion.h"
#include "model/local_frame.h"
#include "trig_table.h"
#include "vector3.h"

namespace tuka_tool {
namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;

// Border points sampled around each satellite's footprint, and the
// bisection steps that place each one (to 1e-4 degree) inside a bracket of
// kBracket around the spherical footprint's radius.
constexpr int kBorderSamples = 720;
constexpr int kBisectionSteps = 16;
constexpr double kBracket = 3.0 * kDegree;

struct Direction {
  double x, y, z;
};

Direction UnitVector(double lonDeg, double latDeg) {
  const double lon = lonDeg * kDegree;
  const double lat = latDeg * kDegree;
  return {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
}

// The point of the ellipsoid in the direction d from the centre.
tuka::EcefPoint OnEllipsoid(const Direction& d) {
  const double a2 = tuka::EARTH_A * tuka::EARTH_A;
  const double b2 = a2 * tuka::ONE_MINUS_E2;
  const double s = 1.0 / std::sqrt((d.x * d.x + d.y * d.y) / a2 + d.z * d.z / b2);
  return {s * d.x, s * d.y, s * d.z};
}

// The geodetic elevation test of SeesAboveHorizon at a point of the
// ellipsoid, whose normal is (x / a^2, y / a^2, z / b^2) up to a factor.
bool SeesPointOnEllipsoid(const tuka::EcefPoint& satellite, const tuka::EcefPoint& x) {
  const double a2 = tuka::EARTH_A * tuka::EARTH_A;
  const double b2 = a2 * tuka::ONE_MINUS_E2;
  return (satellite.x - x.x) * (x.x / a2) + (satellite.y - x.y) * (x.y / a2) +
             (satellite.z - x.z) * (x.z / b2) >=
         0.0;
}

GeoPoint GeodeticOf(const tuka::EcefPoint& x) {
  const double horizontal = std::sqrt(x.x * x.x + x.y * x.y);
  return {std::atan2(x.y, x.x) / kDegree,
          std::atan2(x.z / tuka::ONE_MINUS_E2, horizontal) / kDegree, 0.0};
}

// A satellite's footprint seen from the centre of the Earth: the direction
// below it and two directions across, north and east.
struct Footprint {
  tuka::EcefPoint satellite;
  Direction centre, north, east;
  double sphericalRadius;  // radians: acos(a / |satellite|), the footprint on a sphere of radius a
};

Footprint FootprintOf(const tuka::EcefPoint& satellite) {
  const double r = tuka::Norm(satellite);
  const double lon = std::atan2(satellite.y, satellite.x);
  const double lat = std::asin(satellite.z / r);
  Footprint f;
  f.satellite = satellite;
  f.centre = UnitVector(lon / kDegree, lat / kDegree);
  f.north = {-std::sin(lat) * std::cos(lon), -std::sin(lat) * std::sin(lon), std::cos(lat)};
  f.east = {-std::sin(lon), std::cos(lon), 0.0};
  f.sphericalRadius = std::acos(std::fmin(1.0, tuka::EARTH_A / r));
  return f;
}

// `trig` gives the cosine and sine of psi_rad with the bits of the calls.
tuka::EcefPoint AlongAzimuth(const Footprint& f, double cosAlpha, double sinAlpha, double psi_rad,
                             tuka::TrigTable& trig) {
  double cp = 0.0, sp = 0.0;
  tuka::CosSinOf(trig, psi_rad, cp, sp);
  return OnEllipsoid({cp * f.centre.x + sp * (cosAlpha * f.north.x + sinAlpha * f.east.x),
                      cp * f.centre.y + sp * (cosAlpha * f.north.y + sinAlpha * f.east.y),
                      cp * f.centre.z + sp * (cosAlpha * f.north.z + sinAlpha * f.east.z)});
}

// Azimuths whose border points are placed side by side.
constexpr int kBorderBatch = 8;

// The last point seen along each of `count` azimuths (at most kBorderBatch)
// from below the satellite, by bisection of the angle from the Earth's
// centre: the elevation falls along the way. The ellipsoid moves the border
// by well under kBracket from the sphere's. The bisections advance in turn,
// one step each, so that their chains of divisions and square roots overlap;
// each makes its own steps on its own values. Every azimuth of a footprint
// starts from the same bracket, and neighbouring ones take mostly the same
// steps: `trig` keeps the cosines and sines of the angles met.
void BorderPoints(const Footprint& f, const double* azimuth_rad, int count, tuka::TrigTable& trig,
                  tuka::EcefPoint* out) {
  double cosAlpha[kBorderBatch], sinAlpha[kBorderBatch];
  double seen[kBorderBatch], unseen[kBorderBatch];
  for (int i = 0; i < count; ++i) {
    cosAlpha[i] = std::cos(azimuth_rad[i]);
    sinAlpha[i] = std::sin(azimuth_rad[i]);
    seen[i] = std::fmax(0.0, f.sphericalRadius - kBracket);
    unseen[i] = f.sphericalRadius + kBracket;
  }
  for (int step = 0; step < kBisectionSteps; ++step) {
    for (int i = 0; i < count; ++i) {
      const double mid = 0.5 * (seen[i] + unseen[i]);
      if (SeesPointOnEllipsoid(f.satellite, AlongAzimuth(f, cosAlpha[i], sinAlpha[i], mid, trig))) {
        seen[i] = mid;
      } else {
        unseen[i] = mid;
      }
    }
  }
  for (int i = 0; i < count; ++i) {
    out[i] = AlongAzimuth(f, cosAlpha[i], sinAlpha[i], seen[i], trig);
  }
}

// The border points of `samples` even azimuths about the point below the
// satellite, in azimuth order.
std::vector<tuka::EcefPoint> FootprintBorder(const Footprint& f, int samples) {
  if (samples <= 0) return {};
  std::vector<tuka::EcefPoint> border(static_cast<std::size_t>(samples));
  tuka::TrigTable trig;
  tuka::ResetTrigTable(trig);
  for (int first = 0; first < samples; first += kBorderBatch) {
    const int count = std::min(kBorderBatch, samples - first);
    double azimuths[kBorderBatch];
    for (int i = 0; i < count; ++i) azimuths[i] = 360.0 * kDegree * (first + i) / samples;
    BorderPoints(f, azimuths, count, trig, border.data() + first);
  }
  return border;
}

bool SeenByAllOnEllipsoid(const std::vector<tuka::EcefPoint>& satellites,
                          const tuka::EcefPoint& x) {
  for (const tuka::EcefPoint& s : satellites) {
    if (!SeesPointOnEllipsoid(s, x)) return false;
  }
  return true;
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

double Unwrapped(double lon_deg, double around_deg) {
  return lon_deg + 360.0 * std::round((around_deg - lon_deg) / 360.0);
}

}  // namespace

bool SeesAboveHorizon(const tuka::EcefPoint& position, const GeoPoint& point) {
  const LocalFrame frame = LocalFrameAt(point);
  return tuka::Dot(tuka::Difference(position, frame.origin), frame.up) >= 0.0;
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
    for (const tuka::EcefPoint& x : FootprintBorder(FootprintOf(satellites[i]), kBorderSamples)) {
      if (!SeenByAllOnEllipsoid(satellites, x)) continue;
      const GeoPoint p = GeodeticOf(x);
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

std::vector<GeoPoint> HorizonOutline(const tuka::EcefPoint& position, int samples) {
  std::vector<GeoPoint> outline;
  if (!(std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z)) ||
      !(tuka::Norm(position) > tuka::EARTH_A)) {
    return outline;
  }
  for (const tuka::EcefPoint& x : FootprintBorder(FootprintOf(position), samples)) {
    outline.push_back(GeodeticOf(x));
  }
  return outline;
}

}  // namespace tuka_tool

#include "orbits/geostationary_station.h"

#include <cmath>

#include "orbits/gmst.h"
#include "orbits/orbital_state_error.h"
#include "orbits/polar_motion.h"

namespace tuka_tool {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180.0;
constexpr double kArcsecond_rad = kDegree / 3600.0;
// The rate of the sidereal time the longitude is counted from (IAU 1982),
// and the synchronous radius (mu / w^2)^(1/3) with mu of WGS-84: a satellite
// there without drift keeps its longitude.
constexpr double kEarthMu_m3_s2 = 3.986004418e14;
constexpr double kSiderealRate_rad_s = 1.00273790935 * 2.0 * kPi / 86400.0;

double SynchronousRadius_m() {
  return std::cbrt(kEarthMu_m3_s2 / (kSiderealRate_rad_s * kSiderealRate_rad_s));
}

void PositionAt(const GeostationaryStation& g, const UtcInstant& t, double dut1_s, double (&r)[3]) {
  const double days = SecondsBetween(g.epoch, t) / 86400.0;
  const double mean_longitude = (g.longitude_deg + g.driftRate_deg_day * days) * kDegree;
  const double drift_rad_s = g.driftRate_deg_day * kDegree / 86400.0;
  const double a = SynchronousRadius_m() * (1.0 - 2.0 * drift_rad_s / (3.0 * kSiderealRate_rad_s));
  const double s =
      GreenwichMeanSiderealTime(t.julian_day_whole, t.day_fraction + dut1_s / 86400.0) +
      mean_longitude;
  const double cs = std::cos(s), ss = std::sin(s);
  const double radius = a * (1.0 - g.eccentricityX * cs - g.eccentricityY * ss);
  const double longitude = mean_longitude + 2.0 * (g.eccentricityX * ss - g.eccentricityY * cs);
  const double i = g.inclination_deg * kDegree, node = g.ascendingNode_deg * kDegree;
  const double latitude = i * (ss * std::cos(node) - cs * std::sin(node));
  r[0] = radius * std::cos(latitude) * std::cos(longitude);
  r[1] = radius * std::cos(latitude) * std::sin(longitude);
  r[2] = radius * std::sin(latitude);
}

}  // namespace

EarthFixedState GeostationaryStateAt(const GeostationaryStation& station, const UtcInstant& t,
                                     const EarthOrientation& orientation) {
  EarthFixedState out{};
  PositionAt(station, t, orientation.dut1_s, out.r_m);
  double before[3], after[3];
  PositionAt(station, AddSeconds(t, -1.0), orientation.dut1_s, before);
  PositionAt(station, AddSeconds(t, 1.0), orientation.dut1_s, after);
  for (int k = 0; k < 3; ++k) out.v_m_s[k] = (after[k] - before[k]) / 2.0;
  const double xp = orientation.xp_arcsec * kArcsecond_rad;
  const double yp = orientation.yp_arcsec * kArcsecond_rad;
  if (xp != 0.0 || yp != 0.0) {
    ApplyPolarMotion(xp, yp, out.r_m);
    ApplyPolarMotion(xp, yp, out.v_m_s);
  }
  return out;
}

void GeostationaryAccuracy(double days, double (&sigma_m)[3]) {
  const double d = std::fabs(days);
  // At the epoch, what operators' orbit determination leaves (a few hundred
  // metres); then the neglected terms: 0.5 * 0.002 deg/day^2 * d^2 along the
  // track (740 m/day^2), 0.95 deg/year across it (1.9 km/day), the solar
  // pressure's 1e-5 of eccentricity a day radially (420 m/day).
  sigma_m[0] = 200.0 + 420.0 * d;
  sigma_m[1] = 1000.0 + 500.0 * d + 740.0 * d * d;
  sigma_m[2] = 500.0 + 1900.0 * d;
}

StateError GeostationaryError(const GeostationaryStation& station, const UtcInstant& t,
                              const EarthFixedState& state) {
  double sigma[3];
  GeostationaryAccuracy(SecondsBetween(station.epoch, t) / 86400.0, sigma);
  StateError error = RadialAlongCrossError(sigma, kEarthRotation_rad_s, state);
  error.source = "station data " + station.name + " of " + FormatUtcInstant(station.epoch);
  error.correlationTime_s = 86400.0;
  error.origin = "station-data model";
  error.at = t;
  return error;
}

}  // namespace tuka_tool

// Station-keeping figures propagated by the linear model: against the exact
// Keplerian motion of the same orbit the model is off only by its neglected
// second-order terms (a e^2, a i^2: metres), with the drift, the
// eccentricity and the inclination each at work.
#include "orbits/geostationary_station.h"

#include <gtest/gtest.h>

#include <cmath>

#include "orbits/gmst.h"

namespace tuka_tool {
namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;
constexpr double kMu = 3.986004418e14;

// The Keplerian orbit of the figures, in the frame of the sidereal time
// (TEME), km and km/s.
void Kepler(const GeostationaryStation& g, const UtcInstant& t, double (&r)[3], double (&v)[3]) {
  // The rate of the sidereal time: no drift keeps the longitude.
  const double w = 1.00273790935 * 2.0 * 3.14159265358979323846 / 86400.0;
  const double n = w + g.driftRate_deg_day * kDegree / 86400.0;
  const double a = std::cbrt(kMu / (n * n));
  const double e = std::hypot(g.eccentricityX, g.eccentricityY);
  const double node = g.ascendingNode_deg * kDegree, inc = g.inclination_deg * kDegree;
  const double perigee = std::atan2(g.eccentricityY, g.eccentricityX) - node;
  const double theta0 = GreenwichMeanSiderealTime(g.epoch.julian_day_whole, g.epoch.day_fraction);
  const double m =
      g.longitude_deg * kDegree + theta0 - node - perigee + n * SecondsBetween(g.epoch, t);
  double big_e = m;
  for (int k = 0; k < 20; ++k)
    big_e -= (big_e - e * std::sin(big_e) - m) / (1 - e * std::cos(big_e));
  const double px = a * (std::cos(big_e) - e), py = a * std::sqrt(1 - e * e) * std::sin(big_e);
  const double f = std::sqrt(kMu * a) / (a * (1 - e * std::cos(big_e)));
  const double vx = -f * std::sin(big_e), vy = f * std::sqrt(1 - e * e) * std::cos(big_e);
  const double co = std::cos(node), so = std::sin(node), ci = std::cos(inc), si = std::sin(inc);
  const double cw = std::cos(perigee), sw = std::sin(perigee);
  const double p[3] = {co * cw - so * sw * ci, so * cw + co * sw * ci, sw * si};
  const double q[3] = {-co * sw - so * cw * ci, -so * sw + co * cw * ci, cw * si};
  for (int k = 0; k < 3; ++k) {
    r[k] = (px * p[k] + py * q[k]) / 1000.0;
    v[k] = (vx * p[k] + vy * q[k]) / 1000.0;
  }
}

TEST(GeostationaryStation, FollowsTheKeplerianOrbitOfItsFigures) {
  GeostationaryStation g;
  g.name = "TEST 19.2E";
  g.epoch = *ParseUtcInstant("2026-12-22T06:00:00Z");
  struct Case {
    double longitude, drift, inclination, node, ex, ey;
  };
  for (const Case& c :
       {Case{19.2, 0.0, 0.0, 0.0, 0.0, 0.0}, Case{19.2, -0.02, 0.0, 0.0, 0.0, 0.0},
        Case{-75.0, 0.01, 0.05, 85.0, 2e-4, -1e-4}, Case{160.0, 0.0, 0.1, 270.0, -3e-4, 2e-4}}) {
    g.longitude_deg = c.longitude;
    g.driftRate_deg_day = c.drift;
    g.inclination_deg = c.inclination;
    g.ascendingNode_deg = c.node;
    g.eccentricityX = c.ex;
    g.eccentricityY = c.ey;
    for (double hours = 0.0; hours <= 48.0; hours += 1.5) {
      const UtcInstant t = AddSeconds(g.epoch, hours * 3600.0);
      double r[3], v[3];
      Kepler(g, t, r, v);
      const EarthFixedState exact = TemeToEarthFixed(r, v, t, {});
      const EarthFixedState model = GeostationaryStateAt(g, t, {});
      // The neglected terms are of second order: a (e^2 + i^2 / 4) each
      // in radius and longitude, so three times that bounds the distance
      // (plus a metre for the drift's own second order), and the Earth's
      // rate times it the velocity, plus the 0.3 mm/s by which the TEME
      // conversion of the reference takes the Earth's rate for the sidereal
      // time's (docs/orbits.md).
      const double i = c.inclination * kDegree;
      const double bound_m = 3.0 * 42164e3 * (c.ex * c.ex + c.ey * c.ey + i * i / 4.0) + 1.0;
      EXPECT_LT(std::hypot(model.r_m[0] - exact.r_m[0], model.r_m[1] - exact.r_m[1],
                           model.r_m[2] - exact.r_m[2]),
                bound_m)
          << c.longitude << " at " << hours << " h";
      EXPECT_LT(std::hypot(model.v_m_s[0] - exact.v_m_s[0], model.v_m_s[1] - exact.v_m_s[1],
                           model.v_m_s[2] - exact.v_m_s[2]),
                kEarthRotation_rad_s * bound_m + 5e-4)
          << c.longitude << " at " << hours << " h";
    }
  }
}

// The stated accuracy grows away from the epoch, fastest along the track.
TEST(GeostationaryStation, AccuracyGrowsWithTime) {
  double at_epoch[3], later[3];
  GeostationaryAccuracy(0.0, at_epoch);
  GeostationaryAccuracy(-3.0, later);
  for (int k = 0; k < 3; ++k) EXPECT_GT(later[k], at_epoch[k]);
  EXPECT_GT(later[1], later[0]);
}

}  // namespace
}  // namespace tuka_tool

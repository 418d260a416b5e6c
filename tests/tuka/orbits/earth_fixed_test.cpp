// TEME to Earth-fixed against independent forms: Meeus' expression of the
// same sidereal time as a plain rotation, the velocity as the numerical
// derivative of Earth-fixed positions, the pole offsets as the IERS defines
// them; and geostationary element sets over their slots.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "io/read_text_file.h"
#include "orbits/satellite_ephemeris.h"
#include "orbits/teme_to_earth_fixed.h"
#include "orbits/tle_file.h"

namespace tuka_tool {
namespace {

constexpr double kPi = 3.14159265358979323846;

const double kGeoR_km[3] = {-36000.0, 21000.0, 150.0};
const double kGeoV_km_s[3] = {-1.5312, -2.6248, 0.0031};

// GMST in degrees as Meeus writes it (Astronomical Algorithms, 12.4).
double MeeusGmst_deg(double jd) {
  const double d = jd - 2451545.0, t = d / 36525.0;
  return std::fmod(
      280.46061837 + 360.98564736629 * d + 0.000387933 * t * t - t * t * t / 38710000.0, 360.0);
}

TEST(EarthFixed, PositionIsTemeTurnedBySiderealTime) {
  for (const char* text :
       {"2026-12-22T10:15:30.25Z", "2000-01-01T12:00:00Z", "1980-10-02T09:41:24Z"}) {
    const UtcInstant t = *ParseUtcInstant(text);
    const EarthFixedState ef = TemeToEarthFixed(kGeoR_km, kGeoV_km_s, t, {});
    const double theta = MeeusGmst_deg(t.julian_day_whole + t.day_fraction) * kPi / 180.0;
    const double x = 1e3 * (std::cos(theta) * kGeoR_km[0] + std::sin(theta) * kGeoR_km[1]);
    const double y = 1e3 * (-std::sin(theta) * kGeoR_km[0] + std::cos(theta) * kGeoR_km[1]);
    EXPECT_NEAR(ef.r_m[0], x, 0.05) << text;
    EXPECT_NEAR(ef.r_m[1], y, 0.05) << text;
    EXPECT_EQ(ef.r_m[2], kGeoR_km[2] * 1e3);
  }
}

// An inertial straight-line motion seen from the rotating frame: its
// Earth-fixed velocity must be the derivative of its Earth-fixed position,
// with and without Earth orientation parameters. Up to one known term: the
// velocity takes the Earth's rate w, and GMST, counted from the precessing
// equinox, turns faster by 7.09e-12 rad/s (0.3 mm/s at GEO distance).
TEST(EarthFixed, VelocityIsTheDerivativeOfThePosition) {
  const UtcInstant t0 = *ParseUtcInstant("2026-12-22T10:15:30Z");
  for (const EarthOrientation eop : {EarthOrientation{}, EarthOrientation{-0.35, 0.12, 0.41}}) {
    auto position = [&](double dt_s) {
      double r[3];
      for (int k = 0; k < 3; ++k) r[k] = kGeoR_km[k] + kGeoV_km_s[k] * dt_s;
      return TemeToEarthFixed(r, kGeoV_km_s, AddSeconds(t0, dt_s), eop);
    };
    const EarthFixedState at = position(0.0), before = position(-0.5), after = position(0.5);
    const double gmst_rate_rad_s = 1.00273790935 * 2.0 * kPi / 86400.0;
    const double radius_m = std::hypot(at.r_m[0], at.r_m[1]);
    const double precession_m_s = (gmst_rate_rad_s - kEarthRotation_rad_s) * radius_m;
    EXPECT_NEAR(at.v_m_s[0], after.r_m[0] - before.r_m[0], 1e-6 + precession_m_s);
    EXPECT_NEAR(at.v_m_s[1], after.r_m[1] - before.r_m[1], 1e-6 + precession_m_s);
    EXPECT_NEAR(at.v_m_s[2], after.r_m[2] - before.r_m[2], 1e-6 + precession_m_s * 1e-5);
    EXPECT_LT(precession_m_s, 3.1e-4);
  }
}

TEST(EarthFixed, EarthOrientationMovesThePoleAndTheClock) {
  const UtcInstant t = *ParseUtcInstant("2026-12-22T10:15:30Z");
  // The frame's pole lies at (xp, -yp) in the Earth-fixed frame.
  const double pole_km[3] = {0.0, 0.0, 1000.0}, still[3] = {0, 0, 0};
  const double xp = 0.2, yp = 0.35;
  const EarthFixedState pole = TemeToEarthFixed(pole_km, still, t, {0.0, xp, yp});
  const double arcsec = kPi / 180.0 / 3600.0;
  EXPECT_NEAR(pole.r_m[0], 1e6 * xp * arcsec, 1e-6);
  EXPECT_NEAR(pole.r_m[1], -1e6 * yp * arcsec, 1e-6);
  // UT1 - UTC of 0.9 s turns a geostationary position by 0.9 s of rotation.
  const EarthFixedState utc = TemeToEarthFixed(kGeoR_km, kGeoV_km_s, t, {});
  const EarthFixedState ut1 = TemeToEarthFixed(kGeoR_km, kGeoV_km_s, t, {0.9, 0.0, 0.0});
  const double moved_m = std::hypot(ut1.r_m[0] - utc.r_m[0], ut1.r_m[1] - utc.r_m[1]);
  const double radius_m = 1e3 * std::hypot(kGeoR_km[0], kGeoR_km[1]);
  EXPECT_NEAR(moved_m, radius_m * 0.9 * 7.2921158553e-5, 1.0);
}

// Each set of the fixture names its slot: "SLOT 19.2E".
double SlotLongitude_deg(const std::string& name) {
  const double value = std::atof(name.c_str() + 5);
  return name.back() == 'W' ? -value : value;
}

TEST(EarthFixed, GeostationarySetsStayOverTheirSlots) {
  const std::vector<ElementSet> sets =
      ParseElementSets(ReadTextFile(TUKA_GEOSTATIONARY_TLE), TUKA_GEOSTATIONARY_TLE);
  for (const ElementSet& set : sets) {
    const SatelliteEphemeris ephemeris = MakeSatelliteEphemeris(set);
    for (double hours = 0; hours <= 240; hours += 6) {
      const EphemerisPoint point =
          EarthFixedStateAt(ephemeris, AddSeconds(set.epoch, hours * 3600), {});
      const double lon = std::atan2(point.state.r_m[1], point.state.r_m[0]) * 180.0 / kPi;
      EXPECT_NEAR(std::remainder(lon - SlotLongitude_deg(set.name), 360.0), 0.0, 0.1)
          << set.name << " after " << hours << " h";
      // Earth-fixed, a geostationary satellite moves by metres per second.
      EXPECT_LT(std::hypot(point.state.v_m_s[0], point.state.v_m_s[1], point.state.v_m_s[2]),
                300.0);
    }
  }
}

}  // namespace
}  // namespace tuka_tool

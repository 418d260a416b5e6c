// GeodeticToEcef: pinned values, the meridian ellipse, and exact signs at
// the special angles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "bit_pattern.h"
#include "geodetic_conversion.h"
#include "geodetic_test_support.h"
#include "test_constants.h"

namespace tuka {
namespace {

using namespace geodetic_test;

// ---------------------------------------------------------------------------
// GeodeticToEcef

TEST(GeodeticToEcef, OriginOfAnglesIsTheSemiMajorAxisExactly) {
  const EcefPoint p = GeodeticToEcef({0.0, 0.0, 0.0});
  EXPECT_EQ(Bits(p.x), Bits(6378137.4));
  EXPECT_EQ(Bits(p.y), Bits(0.0));
  EXPECT_EQ(Bits(p.z), Bits(0.0));
}

// On the equator N = a exactly, so the distance from the axis is a + h at
// every longitude and z is exactly +0.
TEST(GeodeticToEcef, EquatorialPointsLieAtSemiMajorAxisPlusHeightFromTheAxis) {
  const double lons[] = {0.0, 17.25, 90.0, 135.5, 180.0, -0.75, -45.0, -120.0, -180.0};
  const double heights[] = {-1000.0, 0.0, 1.0, 8848.0, 5.0e5, 2.02e7, kGeostationaryHeight};
  for (double lon : lons) {
    for (double h : heights) {
      const EcefPoint p = GeodeticToEcef({lon, 0.0, h});
      const double axisDistance = std::hypot(p.x, p.y);
      // A few units in the last place of a + h (at most 7.5e-9 m).
      EXPECT_NEAR(axisDistance, 6378137.4 + h, 3e-8) << "lon " << lon << " h " << h;
      EXPECT_EQ(Bits(p.z), Bits(0.0)) << "lon " << lon << " h " << h;
    }
  }
}

// Independent geometry: a point at latitude phi and height h lies at
// ((N + h) cos phi, (N (1 - e^2) + h) sin phi) in its meridian plane.
TEST(GeodeticToEcef, MatchesTheMeridianEllipseAtOtherLatitudes) {
  struct Case {
    double lon, lat, height;
  };
  const Case cases[] = {{10.0, 45.0, 0.0},     {-70.0, -33.5, 2500.0}, {151.2, -89.0, -1000.0},
                        {-179.5, 60.0, 7.0e5}, {33.0, 89.0, 3.5e7},    {0.0, -12.0, 2.02e7}};
  for (const Case& c : cases) {
    const double phi = c.lat * kTruePi / 180.0;
    const double lambda = c.lon * kTruePi / 180.0;
    const double n = EARTH_A / std::sqrt(1.0 - EARTH_E2 * std::sin(phi) * std::sin(phi));
    const double rho = (n + c.height) * std::cos(phi);
    const EcefPoint p = GeodeticToEcef({c.lon, c.lat, c.height});
    // 1e-6 m leaves room for the library's PI, which moves points by up to
    // about 3e-7 m at geostationary distance.
    EXPECT_NEAR(p.x, rho * std::cos(lambda), 1e-6) << c.lat << " " << c.lon;
    EXPECT_NEAR(p.y, rho * std::sin(lambda), 1e-6) << c.lat << " " << c.lon;
    EXPECT_NEAR(p.z, (n * ONE_MINUS_E2 + c.height) * std::sin(phi), 1e-6) << c.lat << " " << c.lon;
  }
}

TEST(GeodeticToEcef, NegativeZeroAnglesGiveNegativeZeroCoordinates) {
  const EcefPoint lonNegZero = GeodeticToEcef({-0.0, 0.0, 0.0});
  EXPECT_EQ(Bits(lonNegZero.x), Bits(EARTH_A));
  EXPECT_EQ(Bits(lonNegZero.y), Bits(-0.0));
  EXPECT_EQ(Bits(lonNegZero.z), Bits(0.0));

  const EcefPoint latNegZero = GeodeticToEcef({0.0, -0.0, 0.0});
  EXPECT_EQ(Bits(latNegZero.x), Bits(EARTH_A));
  EXPECT_EQ(Bits(latNegZero.y), Bits(0.0));
  EXPECT_EQ(Bits(latNegZero.z), Bits(-0.0));
}

// The library's PI exceeds pi by about 6.8e-15, so 180 and 90 degrees turn
// into angles just beyond pi and pi/2. Their cosines and sines keep the
// exact values -1 and +-1, while the sine of "pi" and the cosine of "pi/2"
// come out as tiny numbers of the opposite sign to the ones a full-precision
// pi would give.
TEST(GeodeticToEcef, PlusMinus180DegreesOfLongitude) {
  const EcefPoint east = GeodeticToEcef({180.0, 0.0, 0.0});
  EXPECT_EQ(Bits(east.x), Bits(-EARTH_A));
  EXPECT_LT(east.y, 0.0);
  EXPECT_GT(east.y, -1e-7);
  EXPECT_EQ(Bits(east.z), Bits(0.0));

  const EcefPoint west = GeodeticToEcef({-180.0, 0.0, 0.0});
  EXPECT_EQ(Bits(west.x), Bits(-EARTH_A));
  EXPECT_GT(west.y, 0.0);
  EXPECT_LT(west.y, 1e-7);
  EXPECT_EQ(Bits(west.z), Bits(0.0));
}

TEST(GeodeticToEcef, PlusMinus90DegreesOfLongitude) {
  for (double sign : {1.0, -1.0}) {
    const EcefPoint p = GeodeticToEcef({sign * 90.0, 0.0, 0.0});
    EXPECT_LT(p.x, 0.0) << sign;
    EXPECT_GT(p.x, -1e-7) << sign;
    EXPECT_EQ(Bits(p.y), Bits(sign * EARTH_A)) << sign;
    EXPECT_EQ(Bits(p.z), Bits(0.0)) << sign;
  }
}

TEST(GeodeticToEcef, PlusMinus90DegreesOfLatitude) {
  for (double sign : {1.0, -1.0}) {
    for (double h : {0.0, 1.0e5}) {
      const EcefPoint p = GeodeticToEcef({0.0, sign * 90.0, h});
      // cos of "pi/2" is about -3.4e-15, so x is a few hundredths of a
      // micrometre on the negative side and y = sin(0) * ... * cos is -0.
      EXPECT_LT(p.x, 0.0) << sign << " " << h;
      EXPECT_GT(p.x, -1e-7) << sign << " " << h;
      EXPECT_EQ(Bits(p.y), Bits(-0.0)) << sign << " " << h;
      EXPECT_NEAR(p.z, sign * (kPolarRadius + h), 1e-8) << sign << " " << h;
    }
  }
}

}  // namespace
}  // namespace tuka

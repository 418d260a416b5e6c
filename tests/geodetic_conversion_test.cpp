// GeodeticToEcef, EcefToGeodetic (with its pass count) and SubSatellitePoint:
// pinned values, exact signs at the special angles, the round trip over the
// working range and the pass cap of the iteration.
#include "geodetic_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>

#include "bit_pattern.h"
#include "test_constants.h"

namespace tuka {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// Full-precision pi, for expectations that are about geometry rather than
// about the library's own PI.
constexpr double kTruePi = 3.14159265358979323846;
// Polar semi-axis of the library's ellipsoid, computed independently of the
// conversions.
const double kPolarRadius = EARTH_A * std::sqrt(ONE_MINUS_E2);

// Difference of two longitudes, reduced to [-180, 180].
double LongitudeGap(double a, double b) {
  double gap = std::fmod(a - b, 360.0);
  if (gap > 180.0) gap -= 360.0;
  if (gap < -180.0) gap += 360.0;
  return gap;
}

std::string Describe(const EcefPoint& p) {
  std::ostringstream out;
  out.precision(17);
  out << "(" << p.x << ", " << p.y << ", " << p.z << ")";
  return out.str();
}

std::string Describe(const GeoPoint& g) {
  std::ostringstream out;
  out.precision(17);
  out << "(lon " << g.lon << ", lat " << g.lat << ", height " << g.height << ")";
  return out.str();
}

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

// ---------------------------------------------------------------------------
// EcefToGeodetic

TEST(GeodeticInverse, WesternEndOfTheEquatorIsLongitude180Exactly) {
  int passes = 0;
  const GeoPoint g = EcefToGeodeticCountingPasses({-6378137.4, 0.0, 0.0}, passes);
  EXPECT_EQ(Bits(g.lon), Bits(180.0));
  EXPECT_EQ(Bits(g.lat), Bits(0.0));
  EXPECT_EQ(Bits(g.height), Bits(0.0));
  EXPECT_EQ(passes, 1);
}

// Exact results where a coordinate is +-0: the sign of a zero y or z carries
// through to the longitude or latitude, and x < 0 with y = +-0 is 180 either
// way (never -180).
TEST(GeodeticInverse, SignsOfZeroCoordinates) {
  struct Case {
    EcefPoint in;
    double lon, lat;
  };
  const Case cases[] = {
      {{EARTH_A, 0.0, 0.0}, 0.0, 0.0},      {{EARTH_A, -0.0, 0.0}, -0.0, 0.0},
      {{EARTH_A, 0.0, -0.0}, 0.0, -0.0},    {{EARTH_A, -0.0, -0.0}, -0.0, -0.0},
      {{-EARTH_A, 0.0, 0.0}, 180.0, 0.0},   {{-EARTH_A, -0.0, 0.0}, 180.0, 0.0},
      {{-EARTH_A, 0.0, -0.0}, 180.0, -0.0}, {{-EARTH_A, -0.0, -0.0}, 180.0, -0.0},
      {{2.0e7, -0.0, 0.0}, -0.0, 0.0},      {{-2.0e7, -0.0, -0.0}, 180.0, -0.0},
  };
  for (const Case& c : cases) {
    int passes = 0;
    const GeoPoint g = EcefToGeodeticCountingPasses(c.in, passes);
    EXPECT_EQ(Bits(g.lon), Bits(c.lon)) << Describe(c.in) << " lon " << g.lon;
    EXPECT_EQ(Bits(g.lat), Bits(c.lat)) << Describe(c.in) << " lat " << g.lat;
    EXPECT_EQ(passes, 1) << Describe(c.in);
  }
}

TEST(GeodeticInverse, SmallYMovesLongitudeJustInsideThePlusMinus180Seam) {
  for (double y : {1e-3, 1.0, 100.0}) {
    const double offset = std::atan(y / EARTH_A) * 180.0 / kTruePi;
    const GeoPoint above = EcefToGeodetic({-EARTH_A, y, 0.0});
    EXPECT_LT(above.lon, 180.0) << y;
    EXPECT_NEAR(above.lon, 180.0 - offset, 1e-12) << y;

    const GeoPoint below = EcefToGeodetic({-EARTH_A, -y, 0.0});
    EXPECT_GT(below.lon, -180.0) << y;
    EXPECT_NEAR(below.lon, -180.0 + offset, 1e-12) << y;
  }
}

// x = +-0 with y != 0: y / x is an infinity and the arc tangent gives
// +-pi/2, i.e. +-90 degrees up to the library's PI, by the sign of y alone.
// x = -0 must not flip the side: -0 is not below 0, so it gets no half-turn,
// and dividing by it as it stands would put (-0, +a, 0) at -90.
TEST(GeodeticInverse, ZeroXGivesPlusMinus90BySignOfYEvenForMinusZero) {
  struct Case {
    EcefPoint in;
    double lon;
  };
  const Case cases[] = {
      {{0.0, EARTH_A, 0.0}, 90.0},
      {{0.0, -EARTH_A, 0.0}, -90.0},
      {{-0.0, EARTH_A, 0.0}, 90.0},
      {{-0.0, -EARTH_A, 0.0}, -90.0},
  };
  for (const Case& c : cases) {
    const GeoPoint g = EcefToGeodetic(c.in);
    EXPECT_NEAR(g.lon, c.lon, 1e-12) << Describe(c.in);
    EXPECT_EQ(Bits(g.lat), Bits(0.0)) << Describe(c.in);
    EXPECT_EQ(Bits(g.height), Bits(0.0)) << Describe(c.in);
  }
}

// With z = 0 the first correction is 0 and so is the next one: the
// iteration ends after one pass, on the equator, at height p - a.
TEST(GeodeticInverse, EquatorialPlaneStopsAfterTheFirstPass) {
  const EcefPoint points[] = {{EARTH_A, 0.0, 0.0},     {-EARTH_A, 0.0, 0.0},
                              {3.0e6, -4.0e6, 0.0},    {-1.0e5, 2.0e5, -0.0},
                              {42164172.0, 0.0, 0.0},  {-2.98e7, -2.98e7, 0.0},
                              {6377137.4, 1.0e-9, 0.0}};
  for (const EcefPoint& p : points) {
    int passes = 0;
    const GeoPoint g = EcefToGeodeticCountingPasses(p, passes);
    EXPECT_EQ(passes, 1) << Describe(p);
    EXPECT_EQ(g.lat, 0.0) << Describe(p);
    EXPECT_NEAR(g.height, std::hypot(p.x, p.y) - EARTH_A, 1e-8) << Describe(p);
  }
}

// On the polar axis the latitude is +-90 up to the library's PI (asin(1)
// gives the full-precision pi/2, then divided by PI), the height is exact to
// rounding, and the longitude, from 0 / 0, is not a number.
TEST(GeodeticInverse, PolarAxisGivesPoleLatitudeTrueHeightAndNaNLongitude) {
  for (double sign : {1.0, -1.0}) {
    for (double h : {-1000.0, 0.0, 1.0, 8.0e5, kGeostationaryHeight}) {
      for (const EcefPoint& p : {EcefPoint{0.0, 0.0, sign * (kPolarRadius + h)},
                                 EcefPoint{-0.0, -0.0, sign * (kPolarRadius + h)}}) {
        int passes = 0;
        const GeoPoint g = EcefToGeodeticCountingPasses(p, passes);
        EXPECT_NEAR(g.lat, sign * 90.0, 1e-12) << Describe(p);
        EXPECT_NEAR(g.height, h, 1e-7) << Describe(p);
        EXPECT_TRUE(std::isnan(g.lon)) << Describe(p) << " lon " << g.lon;
        EXPECT_LE(passes, 10) << Describe(p);
      }
    }
  }
}

TEST(GeodeticInverse, EarthCentreIsNaNEverywhereAfterOnePass) {
  for (const EcefPoint& p : {EcefPoint{0.0, 0.0, 0.0}, EcefPoint{-0.0, -0.0, -0.0}}) {
    int passes = 0;
    const GeoPoint g = EcefToGeodeticCountingPasses(p, passes);
    EXPECT_TRUE(std::isnan(g.lon)) << Describe(p);
    EXPECT_TRUE(std::isnan(g.lat)) << Describe(p);
    EXPECT_TRUE(std::isnan(g.height)) << Describe(p);
    EXPECT_EQ(passes, 1) << Describe(p);
  }
}

// Non-finite input must still end the iteration (a NaN difference stops it)
// and must not produce finite nonsense in the fields it affects.
TEST(GeodeticInverse, NonFiniteInputEndsAndPropagates) {
  struct Case {
    EcefPoint in;
    bool lonNaN;
  };
  const Case cases[] = {
      {{kNaN, 1.0e6, 6.0e6}, true}, {{4.0e6, kNaN, 4.0e6}, true}, {{4.0e6, 1.0e6, kNaN}, false},
      {{0.0, 0.0, kInf}, true},     {{1.0e6, 0.0, -kInf}, false},
  };
  for (const Case& c : cases) {
    int passes = 0;
    const GeoPoint g = EcefToGeodeticCountingPasses(c.in, passes);
    EXPECT_GE(passes, 1) << Describe(c.in);
    EXPECT_LE(passes, ECEF_TO_GEODETIC_MAX_PASSES) << Describe(c.in);
    EXPECT_TRUE(std::isnan(g.lat)) << Describe(c.in) << " lat " << g.lat;
    EXPECT_TRUE(std::isnan(g.height)) << Describe(c.in) << " height " << g.height;
    EXPECT_EQ(std::isnan(g.lon), c.lonNaN) << Describe(c.in) << " lon " << g.lon;
  }
}

// ---------------------------------------------------------------------------
// Round trip over the working range: |lat| <= 89, every longitude, heights
// from -1000 m to geostationary. Also checks that every longitude returned
// lies in (-180, 180] and that converging iterations settle in ten passes.

TEST(GeodeticRoundTrip, ReturnsLatLonHeightOverTheWorkingRange) {
  const double heights[] = {-1000.0, -0.5,  0.0,   3.0,    8848.0, 1.0e5,
                            7.5e5,   2.0e6, 1.0e7, 2.02e7, 3.0e7,  kGeostationaryHeight};
  double worstLat = 0.0, worstLon = 0.0, worstHeight = 0.0;
  GeoPoint worstLatAt{}, worstLonAt{}, worstHeightAt{};
  int maxConvergingPasses = 0;
  long lonOutOfRange = 0;
  long points = 0;
  constexpr int kLatSteps = 712;  // 0.25 degree
  constexpr int kLonSteps = 48;   // 7.5 degrees, both -180 and 180 included
  for (int i = 0; i <= kLatSteps; ++i) {
    const double lat = -89.0 + 178.0 * i / kLatSteps;
    for (int j = 0; j <= kLonSteps; ++j) {
      // A small odd offset keeps most longitudes off the round values.
      const double lon = (j == 0 || j == kLonSteps) ? -180.0 + 360.0 * j / kLonSteps
                                                    : -180.0 + 360.0 * j / kLonSteps + 0.0123;
      for (double h : heights) {
        const GeoPoint in{lon, lat, h};
        int passes = 0;
        const GeoPoint out = EcefToGeodeticCountingPasses(GeodeticToEcef(in), passes);
        ++points;
        if (passes < ECEF_TO_GEODETIC_MAX_PASSES && passes > maxConvergingPasses) {
          maxConvergingPasses = passes;
        }
        if (!(out.lon > -180.0 && out.lon <= 180.0)) ++lonOutOfRange;
        const double dLat = std::fabs(out.lat - lat);
        const double dLon = std::fabs(LongitudeGap(out.lon, lon));
        const double dHeight = std::fabs(out.height - h);
        if (!(dLat <= worstLat)) worstLat = dLat, worstLatAt = in;
        if (!(dLon <= worstLon)) worstLon = dLon, worstLonAt = in;
        if (!(dHeight <= worstHeight)) worstHeight = dHeight, worstHeightAt = in;
      }
    }
  }
  EXPECT_LE(worstLat, 1e-12) << "at " << Describe(worstLatAt);
  EXPECT_LE(worstLon, 1e-12) << "at " << Describe(worstLonAt);
  EXPECT_LE(worstHeight, 1e-7) << "at " << Describe(worstHeightAt);
  EXPECT_EQ(lonOutOfRange, 0) << "of " << points << " points";
  EXPECT_LE(maxConvergingPasses, 10);
}

// Longitudes at and beyond the seam come back inside (-180, 180] and equal
// to the input modulo 360.
TEST(GeodeticRoundTrip, LongitudeIsReducedIntoTheHalfOpenRange) {
  const double lons[] = {-180.0, 180.0, 179.999999, -179.999999, 0.0, -0.0, 90.0, -90.0};
  for (double lat : {-60.0, 0.0, 45.0}) {
    for (double lon : lons) {
      const GeoPoint out = EcefToGeodetic(GeodeticToEcef({lon, lat, 100.0}));
      EXPECT_GT(out.lon, -180.0) << lon << " " << lat;
      EXPECT_LE(out.lon, 180.0) << lon << " " << lat;
      EXPECT_NEAR(LongitudeGap(out.lon, lon), 0.0, 1e-12) << lon << " " << lat;
    }
  }
}

// ---------------------------------------------------------------------------
// Pass cap. Above about 50 degrees of latitude the correction exceeds
// 32768 m and rounding can leave it alternating between two neighbours two
// units in the last place apart, so the 1e-11 m test is never passed.
//
// These points were found once, offline, by scanning geodetic inputs through
// GeodeticToEcef and keeping those on which EcefToGeodeticCountingPasses
// reported the cap: (lon -104, lat 65.97, h 0) on a 0.01-degree grid at
// height 0, and two points of a random sample of surface and orbital
// heights. Their Cartesian coordinates are pinned so that the test does not
// depend on the platform's sine and cosine; the iteration itself uses only
// square roots and so alternates on every conforming platform.
//
// The result of a capped call must agree with the points one unit in the
// last place of z away, on which the iteration converges.
TEST(GeodeticInverse, AlternatingIterationEndsAtThePassCapWithAConsistentResult) {
  struct Case {
    EcefPoint in;
    double lat, height;  // roughly, for orientation only
  };
  const Case cases[] = {
      {{-630098.92646374926, -2527188.7605021689, 5802586.499051556}, 65.97, 0.0},
      {{-290510.54002064693, -776906.77217146649, 6302518.3450649735}, 82.5523, -251.14},
      {{350644.70986566809, -2700894.2398795481, -6442533.3511424139}, -67.2092, 634587.7},
  };
  for (const Case& c : cases) {
    int passes = 0;
    const GeoPoint capped = EcefToGeodeticCountingPasses(c.in, passes);
    EXPECT_EQ(passes, ECEF_TO_GEODETIC_MAX_PASSES) << Describe(c.in);
    EXPECT_EQ(ECEF_TO_GEODETIC_MAX_PASSES, 50);
    EXPECT_NEAR(capped.lat, c.lat, 1e-4) << Describe(c.in);
    EXPECT_NEAR(capped.height, c.height, 1.0) << Describe(c.in);

    for (double direction : {kInf, -kInf}) {
      const EcefPoint neighbour{c.in.x, c.in.y, std::nextafter(c.in.z, direction)};
      int neighbourPasses = 0;
      const GeoPoint converged = EcefToGeodeticCountingPasses(neighbour, neighbourPasses);
      ASSERT_LT(neighbourPasses, ECEF_TO_GEODETIC_MAX_PASSES) << Describe(neighbour);
      EXPECT_NEAR(capped.lat, converged.lat, 1e-12) << Describe(c.in);
      EXPECT_NEAR(capped.height, converged.height, 1e-8) << Describe(c.in);
      EXPECT_EQ(Bits(capped.lon), Bits(converged.lon)) << Describe(c.in);
    }
  }
}

// ---------------------------------------------------------------------------
// SubSatellitePoint

TEST(GeodeticSubSatellitePoint, IsTheConversionOfThePositionAndIgnoresVelocity) {
  const SatState satellites[] = {
      {42164172.0, 0.0, 0.0, kNaN, kNaN, kNaN},
      {-2.1e7, 1.3e7, 1.0e7, 1.0e3, -2.0e3, 3.0e3},
      {1.2e6, -3.4e6, -6.3e6, kInf, -kInf, 7.5e3},
      // One of the points on which the iteration reaches its cap.
      {350644.70986566809, -2700894.2398795481, -6442533.3511424139, 0.0, 0.0, 0.0},
  };
  for (const SatState& s : satellites) {
    const GeoPoint sub = SubSatellitePoint(s);
    const GeoPoint direct = EcefToGeodetic({s.x, s.y, s.z});
    EXPECT_EQ(Bits(sub.lon), Bits(direct.lon)) << s.x << " " << s.y << " " << s.z;
    EXPECT_EQ(Bits(sub.lat), Bits(direct.lat)) << s.x << " " << s.y << " " << s.z;
    EXPECT_EQ(Bits(sub.height), Bits(direct.height)) << s.x << " " << s.y << " " << s.z;
  }
}

TEST(GeodeticSubSatellitePoint, GeostationarySatelliteOverTheOriginOfAngles) {
  const GeoPoint sub = SubSatellitePoint({42164172.0, 0.0, 0.0, 0.0, 3.07, 0.0});
  EXPECT_EQ(Bits(sub.lon), Bits(0.0));
  EXPECT_EQ(Bits(sub.lat), Bits(0.0));
  // On the equator R = x and N = a exactly, so the height is one subtraction.
  EXPECT_EQ(Bits(sub.height), Bits(42164172.0 - 6378137.4));
}

TEST(GeodeticSubSatellitePoint, LocatesThePointBeneathTheSatellite) {
  const GeoPoint placed[] = {{100.0, 30.0, 2.02e7}, {-75.5, -55.0, 8.0e5}, {179.0, 63.4, 3.5e7}};
  for (const GeoPoint& g : placed) {
    const EcefPoint p = GeodeticToEcef(g);
    const GeoPoint sub = SubSatellitePoint({p.x, p.y, p.z, -1.0e3, 2.0e3, 3.0e3});
    EXPECT_NEAR(sub.lat, g.lat, 1e-12) << Describe(g);
    EXPECT_NEAR(LongitudeGap(sub.lon, g.lon), 0.0, 1e-12) << Describe(g);
    EXPECT_NEAR(sub.height, g.height, 1e-7) << Describe(g);
  }
}

}  // namespace
}  // namespace tuka

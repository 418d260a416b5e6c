// EcefToGeodetic with its pass count: exact results at the special
// coordinates, degenerate and non-finite input, and the pass cap of the
// iteration.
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

}  // namespace
}  // namespace tuka

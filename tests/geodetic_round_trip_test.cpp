// The geodetic conversions there and back over the working range, and
// SubSatellitePoint.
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

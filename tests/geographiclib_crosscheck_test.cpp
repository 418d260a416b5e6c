// Both geodetic conversions against GeographicLib's Geocentric, built on the
// same ellipsoid (a = 6378137.4 m, f from e^2), over |lat| <= 89 degrees,
// every longitude and heights from -1000 m to geostationary.
//
// The library converts angles with its own PI = 3.1415926535898, about
// 6.8e-15 above pi; at geostationary distance that moves a point by up to
// about 3e-7 m. Agreement is therefore required to 1e-6 m in position.
#include <gtest/gtest.h>

#include <GeographicLib/Geocentric.hpp>
#include <cmath>
#include <sstream>
#include <string>

#include "geodetic_conversion.h"
#include "test_constants.h"

namespace tuka {
namespace {

constexpr double kPositionTolerance = 1e-6;  // metres

const GeographicLib::Geocentric& Reference() {
  static const GeographicLib::Geocentric reference(EARTH_A, 1.0 - std::sqrt(1.0 - EARTH_E2));
  return reference;
}

double Distance(const EcefPoint& a, const EcefPoint& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                   (a.z - b.z) * (a.z - b.z));
}

EcefPoint ReferenceForward(double lat, double lon, double height) {
  EcefPoint p;
  Reference().Forward(lat, lon, height, p.x, p.y, p.z);
  return p;
}

std::string Describe(double lat, double lon, double height) {
  std::ostringstream out;
  out.precision(17);
  out << "(lat " << lat << ", lon " << lon << ", height " << height << ")";
  return out.str();
}

// The sample: latitudes every 0.5 degree from -89 to 89 plus an irregular
// offset, longitudes every 5 degrees from -180 to 180 (the ends exactly)
// plus another, and heights spread from below the ellipsoid to
// geostationary.
template <typename Visit>
void ForEachSamplePoint(Visit visit) {
  const double heights[] = {
      -1000.0, 0.0, 0.25, 4000.0, 1.0e5, 5.5e5, 2.0e6, 8.0e6, 2.02e7, 3.0e7, kGeostationaryHeight};
  constexpr int kLatSteps = 356;
  constexpr int kLonSteps = 72;
  for (int i = 0; i <= kLatSteps; ++i) {
    const double lat = (i == 0 || i == kLatSteps) ? -89.0 + 178.0 * i / kLatSteps
                                                  : -89.0 + 178.0 * i / kLatSteps + 0.0371;
    for (int j = 0; j <= kLonSteps; ++j) {
      const double lon = (j == 0 || j == kLonSteps) ? -180.0 + 360.0 * j / kLonSteps
                                                    : -180.0 + 360.0 * j / kLonSteps - 0.0217;
      for (double h : heights) visit(lat, lon, h);
    }
  }
}

TEST(GeographicLibCrosscheck, GeodeticToEcefAgreesWithForward) {
  double worst = 0.0;
  std::string worstAt;
  ForEachSamplePoint([&](double lat, double lon, double h) {
    const EcefPoint ours = GeodeticToEcef({lon, lat, h});
    const double gap = Distance(ours, ReferenceForward(lat, lon, h));
    if (!(gap <= worst)) {
      worst = gap;
      worstAt = Describe(lat, lon, h);
    }
  });
  EXPECT_LE(worst, kPositionTolerance) << "at " << worstAt;
}

// For each sample the Cartesian point comes from GeographicLib, both
// inverses are taken, and the two geodetic results are compared: heights
// directly, and latitude and longitude by converting both results back with
// the same reference forward conversion, so that the comparison is in metres
// at the point's own distance from the centre.
TEST(GeographicLibCrosscheck, EcefToGeodeticAgreesWithReverse) {
  double worstPosition = 0.0, worstHeight = 0.0;
  std::string worstPositionAt, worstHeightAt;
  long lonOutOfRange = 0;
  ForEachSamplePoint([&](double lat, double lon, double h) {
    const EcefPoint p = ReferenceForward(lat, lon, h);
    const GeoPoint ours = EcefToGeodetic(p);
    double refLat, refLon, refHeight;
    Reference().Reverse(p.x, p.y, p.z, refLat, refLon, refHeight);

    if (!(ours.lon > -180.0 && ours.lon <= 180.0)) ++lonOutOfRange;
    const double heightGap = std::fabs(ours.height - refHeight);
    if (!(heightGap <= worstHeight)) {
      worstHeight = heightGap;
      worstHeightAt = Describe(lat, lon, h);
    }
    // Both results placed at the reference height, so that only the angles
    // differ.
    const double positionGap = Distance(ReferenceForward(ours.lat, ours.lon, refHeight),
                                        ReferenceForward(refLat, refLon, refHeight));
    if (!(positionGap <= worstPosition)) {
      worstPosition = positionGap;
      worstPositionAt = Describe(lat, lon, h);
    }
  });
  EXPECT_LE(worstHeight, kPositionTolerance) << "at " << worstHeightAt;
  EXPECT_LE(worstPosition, kPositionTolerance) << "at " << worstPositionAt;
  EXPECT_EQ(lonOutOfRange, 0);
}

// Points on which the iteration never passes its stopping test and ends at
// the pass cap (found offline; see the pass-cap test of the conversions).
// The capped result must still be the right one to far below a micrometre.
TEST(GeographicLibCrosscheck, CappedIterationsAgreeWithReverse) {
  const EcefPoint points[] = {
      {-630098.92646374926, -2527188.7605021689, 5802586.499051556},
      {-290510.54002064693, -776906.77217146649, 6302518.3450649735},
      {350644.70986566809, -2700894.2398795481, -6442533.3511424139},
  };
  for (const EcefPoint& p : points) {
    int passes = 0;
    const GeoPoint ours = EcefToGeodeticCountingPasses(p, passes);
    ASSERT_EQ(passes, ECEF_TO_GEODETIC_MAX_PASSES);
    double refLat, refLon, refHeight;
    Reference().Reverse(p.x, p.y, p.z, refLat, refLon, refHeight);
    EXPECT_NEAR(ours.lat, refLat, 1e-12) << p.x << " " << p.y << " " << p.z;
    EXPECT_NEAR(ours.lon, refLon, 1e-12) << p.x << " " << p.y << " " << p.z;
    EXPECT_NEAR(ours.height, refHeight, 1e-8) << p.x << " " << p.y << " " << p.z;
  }
}

}  // namespace
}  // namespace tuka

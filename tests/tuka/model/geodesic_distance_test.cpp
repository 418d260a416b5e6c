// Distances along the library's ellipsoid.
#include "model/geodesic_distance.h"

#include <gtest/gtest.h>

namespace tuka_tool {
namespace {

TEST(GeodesicDistance, RunsAlongTheLibrarysEllipsoidNotThroughTheEarth) {
  // Along the equator the geodesic is the arc of radius a = 6378137.4 m,
  // across the antimeridian too; the chord of one degree is 1.4 m shorter.
  const double degree = 6378137.4 * 3.14159265358979323846 / 180.0;
  EXPECT_NEAR(GeodesicDistance({0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}), degree, 1e-6);
  EXPECT_NEAR(GeodesicDistance({179.5, 0.0, 0.0}, {-179.5, 0.0, 0.0}), degree, 1e-6);
  // The one-satellite demo's second candidate, 1551.377 km away as a chord.
  EXPECT_NEAR(GeodesicDistance({115.0, 25.0, 0.0}, {101.8571681587865, 32.99642345873979, 0.0}),
              1555234.7076, 1e-3);
  // Heights do not count.
  EXPECT_EQ(GeodesicDistance({10.0, 20.0, 0.0}, {10.0, 20.0, 500.0}), 0.0);
}

}  // namespace
}  // namespace tuka_tool

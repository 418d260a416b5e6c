// The hand-over of a traced line to the caller and its release.
#include <gtest/gtest.h>

#include <cstdint>

#include "DLL_TUKA.h"
#include "hand_over_line.h"

namespace {

TEST(HandOver, CopiesTheSamplesInScanOrderIntoAnArrayOfExactlyCount) {
  tuka::PointList samples = tuka::CreatePointList();
  samples.push_back({-30.0, 75.05, -1.0});
  samples.push_back({-29.9, 75.10, 80.0});
  samples.push_back({-29.8, 133.2, -1.0});

  LinePoint* points = nullptr;
  std::int32_t count = -7;
  tuka::HandOverLine(samples, &points, &count);

  ASSERT_EQ(count, 3);
  ASSERT_NE(points, nullptr);
  for (std::int32_t i = 0; i < count; ++i) {
    EXPECT_EQ(points[i].lat, samples[i].lat);
    EXPECT_EQ(points[i].lon1, samples[i].lon1);
    EXPECT_EQ(points[i].lon2, samples[i].lon2);
  }
  freeBuff(points);
}

TEST(HandOver, AnEmptyLineGivesCountZeroAndANullAddressWhateverTheCallerLeftThere) {
  LinePoint sentinel{};
  LinePoint* points = &sentinel;
  std::int32_t count = 42;
  tuka::HandOverLine(tuka::CreatePointList(), &points, &count);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(points, nullptr);
  freeBuff(points);  // a null release is harmless
  freeBuff(nullptr);
}

// Under AddressSanitizer this shows that every returned array is released by
// freeBuff and that nothing else of a trace outlives the call.
TEST(HandOver, RepeatedTracesAndReleasesLeaveNothingBehind) {
  // Two geostationary satellites over 100 E and 110 E, drifting slightly.
  const double radius = 42164000.0;
  const SatState sat1{-0.17364817766693 * radius, 0.98480775301221 * radius, 0.0, 1.2, -0.8, 3.0};
  const SatState sat2{-0.34202014332567 * radius, 0.93969262078591 * radius, 0.0, -0.9, 1.1, -2.5};
  const GeoPoint station{104.0, 22.0, 0.0};
  for (int cycle = 0; cycle < 20; ++cycle) {
    SearchBox box;
    LinePoint* points = nullptr;
    std::int32_t count = 0;
    TwoStar_PCX(&sat1, &sat2, &station, &box, 0.0, 0.0, 4e9, 4e9, &points, &count);
    ASSERT_GT(count, 0);
    freeBuff(points);
    SingleStar_PCX(&sat1, &sat2, &box, 1e6, 4e9, &points, &count);
    ASSERT_EQ(count, 0);
    ASSERT_EQ(points, nullptr);
    freeBuff(points);
  }
}

}  // namespace

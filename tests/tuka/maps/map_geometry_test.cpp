// Turning traced samples into polylines, and cutting them at the
// antimeridian.
#include <gtest/gtest.h>

#include <vector>

#include "maps/antimeridian.h"
#include "maps/line_branches.h"

namespace tuka_tool {
namespace {

const SearchBox kBox{-10.0, 50.0, 70.0, 130.0};

// A U opening southwards: two crossings per latitude that meet at the top.
std::vector<LinePoint> UpsideDownU(double topLat) {
  std::vector<LinePoint> samples;
  double lat = 10.0;
  for (int i = 0; lat <= topLat + 1e-9; ++i, lat += 0.3) {
    const double halfWidth = 0.5 + 0.8 * (topLat - lat);  // too wide to close below
    samples.push_back({lat, 100.0 - halfWidth, 100.0 + halfWidth});
  }
  return samples;
}

TEST(LineBranches, TheTwoSidesOfATurningLineJoinAtItsTip) {
  const std::vector<Polyline> branches = LineBranches(UpsideDownU(20.0), 0.3, kBox);
  ASSERT_EQ(branches.size(), 1u);
  // Up the west side, over the tip, down the east side.
  EXPECT_LT(branches[0].front().lon, 100.0);
  EXPECT_GT(branches[0].back().lon, 100.0);
  EXPECT_EQ(branches[0].front().lat, branches[0].back().lat);
}

TEST(LineBranches, SidesThatLeaveTheWindowStayApart) {
  // The same U cut off by the window's last scanned latitude.
  const SearchBox box{-10.0, 20.0, 70.0, 130.0};
  EXPECT_EQ(LineBranches(UpsideDownU(20.0), 0.3, box).size(), 2u);
}

TEST(LineBranches, ALineTurningAlongAParallelStaysOneBranch) {
  // The west end of the demo's frequency-difference line in the auto window:
  // it turns just below 15.52 N and runs east nearly along the parallel,
  // crossing the latitudes 9, 5, 4 and 3.4 degrees apart before the steps
  // fall under 3 degrees.
  const std::vector<LinePoint> samples = {
      {15.52, 38.07, 49.16}, {15.82, 58.25, -1.0}, {16.12, 63.43, -1.0}, {16.42, 67.46, -1.0},
      {16.72, 70.85, -1.0},  {17.02, 73.83, -1.0}, {17.32, 76.52, -1.0}};
  const std::vector<Polyline> branches = LineBranches(samples, 0.3, kBox);
  ASSERT_EQ(branches.size(), 1u);
  EXPECT_EQ(branches[0].size(), 8u);
}

TEST(LineBranches, ASkippedLatitudeOrALongitudeJumpEndsABranch) {
  const std::vector<LinePoint> samples = {{0.0, 100.0, -1.0}, {0.1, 100.1, -1.0},
                                          {0.2, 100.2, -1.0},                      // first branch
                                          {0.5, 100.5, -1.0}, {0.6, 100.6, -1.0},  // after a gap
                                          {0.7, 110.0, -1.0}};                     // jumped: alone
  const std::vector<Polyline> branches = LineBranches(samples, 0.1, kBox);
  ASSERT_EQ(branches.size(), 3u);
  EXPECT_EQ(branches[0].size(), 3u);
  EXPECT_EQ(branches[1].size(), 2u);
  EXPECT_EQ(branches[2].size(), 1u);
}

TEST(LineBranches, CrossingsFollowTheirOwnBranchWhenASecondOneAppears) {
  // A branch at 100 E is met by a second one further west: lon1 switches to
  // the newcomer, but the 100 E branch goes on in lon2.
  const std::vector<LinePoint> samples = {
      {0.0, 100.0, -1.0}, {0.1, 100.05, -1.0}, {0.2, 85.0, 100.1}, {0.3, 85.1, 100.15}};
  const std::vector<Polyline> branches = LineBranches(samples, 0.1, kBox);
  ASSERT_EQ(branches.size(), 2u);
  bool foundLong = false;
  for (const Polyline& b : branches) {
    if (b.size() == 4u) {
      foundLong = true;
      EXPECT_EQ(b.back().lon, 100.15);
    }
  }
  EXPECT_TRUE(foundLong);
}

TEST(Antimeridian, LongitudesWrapIntoTheHalfOpenRange) {
  EXPECT_EQ(WrapLongitude(190.0), -170.0);
  EXPECT_EQ(WrapLongitude(180.0), 180.0);
  EXPECT_EQ(WrapLongitude(-180.0), 180.0);
  EXPECT_EQ(WrapLongitude(-190.0), 170.0);
  EXPECT_EQ(WrapLongitude(540.0), 180.0);
}

TEST(Antimeridian, ALineCrossingItIsCutOnItAtTheInterpolatedLatitude) {
  const std::vector<Polyline> eastward = SplitAtAntimeridian({{178.0, 10.0}, {182.0, 14.0}});
  ASSERT_EQ(eastward.size(), 2u);
  EXPECT_EQ(eastward[0].back().lon, 180.0);
  EXPECT_EQ(eastward[0].back().lat, 12.0);
  EXPECT_EQ(eastward[1].front().lon, -180.0);
  EXPECT_EQ(eastward[1].front().lat, 12.0);
  EXPECT_EQ(eastward[1].back().lon, -178.0);

  const std::vector<Polyline> westward = SplitAtAntimeridian({{-178.0, 0.0}, {-182.0, 4.0}});
  ASSERT_EQ(westward.size(), 2u);
  EXPECT_EQ(westward[0].back().lon, -180.0);
  EXPECT_EQ(westward[1].front().lon, 180.0);
  EXPECT_EQ(westward[1].back().lon, 178.0);

  EXPECT_EQ(SplitAtAntimeridian({{10.0, 0.0}, {20.0, 1.0}}).size(), 1u);
}

TEST(Antimeridian, AWindowAcrossItBecomesTwoCounterClockwiseRings) {
  const std::vector<Polyline> rings = WindowRings(SearchBox{-20.0, 95.0, 160.0, 220.0});
  ASSERT_EQ(rings.size(), 2u);
  EXPECT_EQ(rings[0][0].lon, 160.0);
  EXPECT_EQ(rings[0][1].lon, 180.0);
  EXPECT_EQ(rings[1][0].lon, -180.0);
  EXPECT_EQ(rings[1][1].lon, -140.0);
  for (const Polyline& ring : rings) {
    ASSERT_EQ(ring.size(), 5u);
    EXPECT_EQ(ring.front().lon, ring.back().lon);
    EXPECT_EQ(ring.front().lat, ring.back().lat);
    EXPECT_EQ(ring[2].lat, 90.0);  // held to the pole
    double twiceArea = 0.0;        // shoelace: positive for counter-clockwise
    for (std::size_t i = 1; i < ring.size(); ++i) {
      twiceArea += ring[i - 1].lon * ring[i].lat - ring[i].lon * ring[i - 1].lat;
    }
    EXPECT_GT(twiceArea, 0.0);
  }
}

}  // namespace
}  // namespace tuka_tool

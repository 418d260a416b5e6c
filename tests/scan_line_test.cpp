// The latitude sweep: which latitudes it scans, in which order, and what it
// keeps of their crossings.
#include "scan_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <ostream>
#include <vector>

#include "DLL_TUKA.h"
#include "point_list.h"
#include "residual_probes.h"
#include "test_constants.h"

namespace {

TEST(ScanLinePoint, NoReturnedSampleHasTheNoCrossingMarkerInLon1) {
  struct SampleCase {
    Crossings slots;
    bool stored;
    double lon1;
    double lon2;
  };
  const SampleCase cases[] = {
      {{-1.0, -1.0}, false, 0.0, 0.0},
      {{80.0, -1.0}, true, 80.0, -1.0},
      {{80.0, 81.5}, true, 80.0, 81.5},
      {{80.0, 80.0}, true, 80.0, 80.0},
      // A first crossing at exactly -1 degree reads as "none": the second one
      // moves up so that lon1 always holds a longitude.
      {{-1.0, 3.25}, true, 3.25, -1.0},
      {{-0.0, -1.0}, true, -0.0, -1.0},
  };
  for (const SampleCase& c : cases) {
    const double slots[2] = {c.slots.first, c.slots.second};
    LinePoint sample{777.0, 777.0, 777.0};
    const bool stored = tuka::MakeLinePoint(12.5, slots, sample);
    ASSERT_EQ(stored, c.stored) << c.slots.first << ", " << c.slots.second;
    if (stored) {
      EXPECT_EQ(sample.lat, 12.5);
      EXPECT_EQ(sample.lon1, c.lon1) << c.slots.first << ", " << c.slots.second;
      EXPECT_EQ(sample.lon2, c.lon2) << c.slots.first << ", " << c.slots.second;
    }
  }
}

// The same through a sweep: a crossing exactly at -1 degree at the west edge
// followed by a second crossing, and a line whose only crossing is at -1.
TEST(ScanLinePoint, ACrossingAtMinusOneDegreeNeverReachesLon1) {
  const SearchBox window{0.0, 0.45, -1.0, 1.0};
  const Probe withSecond{[](double lon, double) { return (lon + 1.0) * (lon - 0.33); }};
  const tuka::PointList moved = tuka::ScanLine(withSecond, window, 0.1, 0.5);
  ASSERT_EQ(moved.size(), 5u);
  for (const LinePoint& sample : moved) {
    EXPECT_NEAR(sample.lon1, 0.33, 0.5 / 64 + 1e-12);
    EXPECT_EQ(sample.lon2, -1.0);
  }

  // Grid -2, -1.5, -1, ...: the zero at -1 fills both slots with -1.
  const SearchBox wider{0.0, 0.45, -2.0, 0.0};
  const Probe onlyMinusOne{[](double lon, double) { return lon + 1.0; }};
  EXPECT_TRUE(tuka::ScanLine(onlyMinusOne, wider, 0.1, 0.5).empty());
}

// --- The latitude sweep -----------------------------------------------------

struct SweepCase {
  double step;
  std::size_t latitudes;
};

std::ostream& operator<<(std::ostream& out, const SweepCase& c) { return out << "step " << c.step; }

class ScanLineRunningSum : public ::testing::TestWithParam<SweepCase> {};

// From latMin exactly -30, the running sum passes 30 by rounding after 600
// steps of 0.1 (200 of 0.3), so 30 itself is not scanned.
TEST_P(ScanLineRunningSum, ScansLatitudesAsARunningSumFromLatMin) {
  const SweepCase c = GetParam();
  const SearchBox window{-30.0, 30.0, 75.0, 135.0};
  const tuka::PointList samples = tuka::ScanLine(Constant{0.0}, window, c.step, c.step);
  ASSERT_EQ(samples.size(), c.latitudes);
  double lat = -30.0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    ASSERT_EQ(samples[i].lat, lat) << "sample " << i;
    EXPECT_EQ(samples[i].lon1, 75.0);
    EXPECT_EQ(samples[i].lon2, 75.0 + c.step);
    lat = lat + c.step;
  }
  EXPECT_GT(samples.back().lat, 30.0 - c.step);
  EXPECT_LT(samples.back().lat, 30.0);
}

INSTANTIATE_TEST_SUITE_P(ScanSteps, ScanLineRunningSum,
                         ::testing::Values(SweepCase{0.1, 600}, SweepCase{0.3, 200}));

// Latitudes without a crossing leave no sample; the others keep their order.
TEST(ScanLineSweep, KeepsOnlyLatitudesWithACrossingInAscendingOrder) {
  const Probe northOnly{[](double lon, double lat) { return lat > 0.15 ? lon - 100.05 : 1.0; }};
  const tuka::PointList samples =
      tuka::ScanLine(northOnly, SearchBox{-30.0, 30.0, 75.0, 135.0}, 0.3, 0.3);
  ASSERT_EQ(samples.size(), 99u);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    EXPECT_GT(samples[i].lat, 0.15);
    if (i > 0) {
      EXPECT_GT(samples[i].lat, samples[i - 1].lat);
    }
    EXPECT_NEAR(samples[i].lon1, 100.05, 0.3 / 64 + 1e-12);
    EXPECT_EQ(samples[i].lon2, -1.0);
  }
}

TEST(ScanLineSweep, AnInvertedWindowScansNothingAndLatMaxItselfIsScanned) {
  std::vector<double> log;
  const Probe zero{[](double, double) { return 0.0; }, &log};
  EXPECT_TRUE(tuka::ScanLine(zero, SearchBox{10.0, 9.0, 75.0, 135.0}, 0.1, 0.1).empty());
  EXPECT_TRUE(log.empty());

  const tuka::PointList single = tuka::ScanLine(zero, SearchBox{10.0, 10.0, 75.0, 135.0}, 0.1, 0.1);
  ASSERT_EQ(single.size(), 1u);
  EXPECT_EQ(single[0].lat, 10.0);

  // A latitude equal to latMax is scanned: 0, 0.25, ..., 1.0 are exact.
  const tuka::PointList exact = tuka::ScanLine(zero, SearchBox{0.0, 1.0, 75.0, 135.0}, 0.25, 0.1);
  ASSERT_EQ(exact.size(), 5u);
  EXPECT_EQ(exact.back().lat, 1.0);
}

// A window with NaN bounds (from a sub-satellite point that does not exist)
// must end and give nothing, even for a residual that would vanish at every
// longitude of every latitude.
TEST(ScanLineSweep, AWindowWithNaNBoundsEndsAndYieldsNothing) {
  const SearchBox windows[] = {
      {kNaN, kNaN, 75.0, 135.0},
      {-30.0, 30.0, kNaN, kNaN},
      {kNaN, kNaN, kNaN, kNaN},
  };
  for (const SearchBox& window : windows) {
    const tuka::PointList samples = tuka::ScanLine(Constant{0.0}, window, 0.1, 0.1);
    EXPECT_TRUE(samples.empty()) << "latMin " << window.latMin << ", lonMin " << window.lonMin
                                 << ": first sample at lat "
                                 << (samples.empty() ? 0.0 : samples[0].lat);
  }
}

}  // namespace

// The per-latitude crossing search, driven by small residual records whose
// roots are known exactly, so that the grid, the bisection and the
// bookkeeping of the two crossing slots can be pinned down to the bit.
#include "find_longitude_crossings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <ostream>
#include <vector>

#include "DLL_TUKA.h"
#include "point_list.h"
#include "residual_probes.h"
#include "scan_line.h"
#include "test_constants.h"

namespace {

template <class Residual>
Crossings Search(const Residual& residual, double lonMin, double lonMax, double step,
                 double lat = 0.0) {
  double slots[2] = {12345.0, 12345.0};
  tuka::FindLongitudeCrossings(residual, lonMin, lonMax, lat, step, slots);
  return {slots[0], slots[1]};
}

// The left ends of the search intervals as the sweep must lay them: a running
// sum from lonMin while the left end is below lonMax. A grid computed as
// lonMin + k * step differs from this in the last bits.
std::vector<double> IntervalStarts(double lonMin, double lonMax, double step) {
  std::vector<double> starts;
  for (double a = lonMin; lonMax > a; a = a + step) {
    starts.push_back(a);
  }
  return starts;
}

// The longitudes evaluated strictly inside (lo, hi), in evaluation order and
// without repeats: the bisection midpoints of that interval.
std::vector<double> MidpointsInside(const std::vector<double>& log, double lo, double hi) {
  std::vector<double> inside;
  for (const double lon : log) {
    if (lon > lo && lon < hi && std::find(inside.begin(), inside.end(), lon) == inside.end()) {
      inside.push_back(lon);
    }
  }
  return inside;
}

// --- The longitude grid --------------------------------------------------

struct GridCase {
  double step;
  std::size_t intervals;
  double lastEnd;
};

std::ostream& operator<<(std::ostream& out, const GridCase& c) { return out << "step " << c.step; }

class CrossingGrid : public ::testing::TestWithParam<GridCase> {};

// With no crossing, the search visits every interval from lonMin while the
// left end is below lonMax: 601 intervals at 0.1 and 201 at 0.3 over 75..135,
// the last one ending one step past lonMax. Every evaluated longitude is a
// point of the running-sum grid, bit for bit.
TEST_P(CrossingGrid, VisitsTheRunningSumGridUpToOneStepPastLonMax) {
  const GridCase c = GetParam();
  std::vector<double> log;
  const Probe probe{[](double, double) { return 1.0; }, &log};
  const Crossings found = Search(probe, 75.0, 135.0, c.step);
  EXPECT_EQ(found.first, -1.0);
  EXPECT_EQ(found.second, -1.0);

  const std::vector<double> starts = IntervalStarts(75.0, 135.0, c.step);
  ASSERT_EQ(starts.size(), c.intervals);
  std::vector<double> grid = starts;
  grid.push_back(starts.back() + c.step);

  std::vector<double> visited = log;
  std::sort(visited.begin(), visited.end());
  visited.erase(std::unique(visited.begin(), visited.end()), visited.end());
  ASSERT_EQ(visited.size(), grid.size());
  for (std::size_t i = 0; i < grid.size(); ++i) {
    ASSERT_EQ(visited[i], grid[i]) << "grid point " << i;
  }
  EXPECT_NEAR(visited.back(), c.lastEnd, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(CrossingSteps, CrossingGrid,
                         ::testing::Values(GridCase{0.1, 601, 135.1}, GridCase{0.3, 201, 135.3}));

TEST(CrossingRange, NothingIsSearchedUnlessLonMaxExceedsLonMin) {
  struct RangeCase {
    double lonMin;
    double lonMax;
  };
  const RangeCase cases[] = {{10.0, 10.0}, {10.0, 9.0}, {kNaN, 10.0}, {10.0, kNaN}, {kNaN, kNaN}};
  for (const RangeCase& c : cases) {
    std::vector<double> log;
    // Zero everywhere: any evaluation at all would store a crossing.
    const Probe probe{[](double, double) { return 0.0; }, &log};
    const Crossings found = Search(probe, c.lonMin, c.lonMax, 0.5);
    EXPECT_EQ(found.first, -1.0) << c.lonMin << " .. " << c.lonMax;
    EXPECT_EQ(found.second, -1.0) << c.lonMin << " .. " << c.lonMax;
    EXPECT_TRUE(log.empty()) << c.lonMin << " .. " << c.lonMax;
  }
}

// The last interval starts below lonMax and is searched in full even though
// it reaches past it; an interval starting exactly at lonMax is not searched.
TEST(CrossingRange, TheLastIntervalStartsBelowLonMaxAndMayEndPastIt) {
  const Probe root{[](double lon, double) { return lon - 2.25; }};
  const Crossings beyond = Search(root, 0.0, 2.1, 0.5);
  EXPECT_NEAR(beyond.first, 2.25, 0.5 / 64);
  EXPECT_GT(beyond.first, 2.1);
  EXPECT_EQ(beyond.second, -1.0);

  const Crossings notSearched = Search(root, 0.0, 2.0, 0.5);
  EXPECT_EQ(notSearched.first, -1.0);

  // A range narrower than one step still searches one whole interval.
  const Crossings narrow =
      Search(Probe{[](double lon, double) { return lon - 0.3; }}, 0.0, 1e-9, 0.5);
  EXPECT_NEAR(narrow.first, 0.3, 0.5 / 64);
}

// --- Bisection ------------------------------------------------------------

// Six midpoints are evaluated in the interval that holds the sign change,
// and the sixth is stored: a point the residual was actually evaluated at,
// not the centre of the final bracket (which lies s/128 away from it). It is
// within s/64 of the crossing.
TEST(CrossingBisection, StoresTheSixthMidpointWithinAOneSixtyFourthStep) {
  for (const double root : {100.0137, 100.0999, 100.0001, 120.05, 75.02}) {
    std::vector<double> log;
    const Probe probe{[root](double lon, double) { return 3.0 * (lon - root); }, &log};
    const Crossings found = Search(probe, 75.0, 135.0, 0.1);
    EXPECT_EQ(found.second, -1.0) << root;
    EXPECT_NEAR(found.first, root, 0.1 / 64 + 1e-12) << root;

    // The interval of the running-sum grid that holds the root.
    const std::vector<double> starts = IntervalStarts(75.0, 135.0, 0.1);
    double lo = 0.0;
    for (const double a : starts) {
      if (a < root && root < a + 0.1) {
        lo = a;
      }
    }
    const std::vector<double> midpoints = MidpointsInside(log, lo, lo + 0.1);
    ASSERT_EQ(midpoints.size(), 6u) << root;
    EXPECT_EQ(found.first, midpoints.back()) << root;
    // Each midpoint halves the bracket of the previous one.
    EXPECT_NEAR(std::abs(midpoints[5] - midpoints[4]), 0.1 / 64, 1e-12) << root;
  }
}

// A decreasing residual brackets in the other direction; the same rules hold.
TEST(CrossingBisection, FindsTheCrossingOfADecreasingResidual) {
  const Probe probe{[](double lon, double) { return 1e-3 * (97.3321 - lon); }};
  const Crossings found = Search(probe, 75.0, 135.0, 0.3);
  EXPECT_NEAR(found.first, 97.3321, 0.3 / 64 + 1e-12);
  EXPECT_EQ(found.second, -1.0);
}

// A midpoint at which the residual is exactly 0 ends the bisection at once
// and is stored as it is.
TEST(CrossingBisection, AMidpointWithAZeroResidualEndsTheBisectionAndIsStored) {
  struct ZeroCase {
    double root;
    std::size_t midpoints;  // midpoints evaluated before the zero is hit
  };
  // On [0, 0.5], the midpoints run 0.25, then 0.375 or 0.125, ...
  for (const ZeroCase c : {ZeroCase{0.25, 1}, ZeroCase{0.375, 2}, ZeroCase{0.0625, 3}}) {
    std::vector<double> log;
    const Probe probe{[c](double lon, double) { return lon - c.root; }, &log};
    const Crossings found = Search(probe, 0.0, 2.0, 0.5);
    EXPECT_EQ(found.first, c.root);
    EXPECT_EQ(found.second, -1.0);
    const std::vector<double> midpoints = MidpointsInside(log, 0.0, 0.5);
    ASSERT_EQ(midpoints.size(), c.midpoints) << c.root;
    EXPECT_EQ(midpoints.back(), c.root);
  }
}

// --- Exact zeros at interval ends ------------------------------------------

// A zero at an interior grid point is the end of one interval and the start
// of the next, and is stored for both; no bisection runs around it.
TEST(CrossingExactZero, AnInteriorGridZeroIsStoredTwiceWithoutBisection) {
  std::vector<double> log;
  const Probe probe{[](double lon, double) { return lon - 1.0; }, &log};
  const Crossings found = Search(probe, 0.0, 3.0, 0.5);
  EXPECT_EQ(found.first, 1.0);
  EXPECT_EQ(found.second, 1.0);
  for (const double lon : log) {
    EXPECT_EQ(lon, 0.5 * static_cast<int>(lon / 0.5)) << "off-grid evaluation at " << lon;
  }
  // The second slot is filled at the start of [1.0, 1.5]; nothing beyond
  // that interval is evaluated.
  EXPECT_LE(*std::max_element(log.begin(), log.end()), 1.5);
}

TEST(CrossingExactZero, ZerosAtTheOuterEndsOfTheRangeAreStoredOnce) {
  // At lonMin: the start of the first interval.
  const Crossings atStart =
      Search(Probe{[](double lon, double) { return lon - 0.0; }}, 0.0, 2.0, 0.5);
  EXPECT_EQ(atStart.first, 0.0);
  EXPECT_EQ(atStart.second, -1.0);
  // At the end of the last interval, beyond lonMax.
  const Crossings atEnd =
      Search(Probe{[](double lon, double) { return lon - 2.5; }}, 0.0, 2.2, 0.5);
  EXPECT_EQ(atEnd.first, 2.5);
  EXPECT_EQ(atEnd.second, -1.0);
}

// Zero from 1.0 eastward: the end of [0.5, 1.0] fills the first slot, the
// start of [1.0, 1.5] the second, and the zero end of that same interval
// finds no slot left (and must not write past the two).
TEST(CrossingExactZero, AZeroEndAfterBothSlotsAreFilledIsDropped) {
  std::vector<double> log;
  const Probe probe{[](double lon, double) { return lon < 1.0 ? 1.0 - lon : 0.0; }, &log};
  // A third element after the two slots shows any write past them.
  double slots[3] = {12345.0, 12345.0, 777.0};
  tuka::FindLongitudeCrossings(probe, 0.0, 1.6, 0.0, 0.5, slots);
  EXPECT_EQ(slots[0], 1.0);
  EXPECT_EQ(slots[1], 1.0);
  EXPECT_EQ(slots[2], 777.0);
  EXPECT_LE(*std::max_element(log.begin(), log.end()), 1.5);
}

// A residual of exactly 0 everywhere fills both slots in the first interval.
TEST(CrossingExactZero, AResidualZeroEverywhereGivesLonMinAndLonMinPlusOneStep) {
  const Crossings found = Search(Constant{0.0}, 75.0, 135.0, 0.1);
  EXPECT_EQ(found.first, 75.0);
  EXPECT_EQ(found.second, 75.0 + 0.1);
  // Negative zero is exactly 0 too.
  const Crossings negative = Search(Constant{-0.0}, 75.0, 135.0, 0.3);
  EXPECT_EQ(negative.first, 75.0);
  EXPECT_EQ(negative.second, 75.0 + 0.3);
}

// --- Several crossings ------------------------------------------------------

TEST(CrossingCount, OfThreeCrossingsOnlyTheTwoWesternmostAreReturned) {
  std::vector<double> log;
  const Probe probe{[](double lon, double) { return (lon - 0.3) * (lon - 0.8) * (lon - 1.3); },
                    &log};
  const Crossings found = Search(probe, 0.0, 2.0, 0.5);
  EXPECT_NEAR(found.first, 0.3, 0.5 / 64 + 1e-12);
  EXPECT_NEAR(found.second, 0.8, 0.5 / 64 + 1e-12);
  // The search stops with the second crossing: [1.0, 1.5] is never entered.
  EXPECT_LE(*std::max_element(log.begin(), log.end()), 1.0);
}

TEST(CrossingCount, TwoCrossingsInOneIntervalShowNoSignChangeAndYieldNothing) {
  const Probe pair{[](double lon, double) { return (lon - 0.1) * (lon - 0.2); }};
  const Crossings found = Search(pair, 0.0, 2.0, 0.5);
  EXPECT_EQ(found.first, -1.0);
  EXPECT_EQ(found.second, -1.0);
  // A pair in one interval does not hide a single crossing in another.
  const Probe pairAndOne{
      [](double lon, double) { return (lon - 0.1) * (lon - 0.2) * (lon - 1.7); }};
  const Crossings later = Search(pairAndOne, 0.0, 2.0, 0.5);
  EXPECT_NEAR(later.first, 1.7, 0.5 / 64 + 1e-12);
  EXPECT_EQ(later.second, -1.0);
}

TEST(CrossingNaN, ANaNResidualYieldsNoCrossing) {
  const Crossings found = Search(Constant{kNaN}, 75.0, 135.0, 0.1);
  EXPECT_EQ(found.first, -1.0);
  EXPECT_EQ(found.second, -1.0);
  // NaN at the end of the interval holding a root hides that root only.
  const Probe holed{[](double lon, double) { return lon == 1.5 ? kNaN : lon - 1.2; }};
  const Crossings hidden = Search(holed, 0.0, 3.0, 0.5);
  EXPECT_EQ(hidden.first, -1.0);
  EXPECT_EQ(hidden.second, -1.0);
}

// --- The sample of one latitude --------------------------------------------

}  // namespace

// The two coarse intersections on small hand-made lines: visiting order and
// ties, the -1 marker, the planar unwrapped distance, NaN, and the admission
// rules of the exclusion window around the first candidate.
#include "coarse_intersection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "DLL_TUKA.h"
#include "closest_pair_search.h"
#include "find_longitude_crossings.h"
#include "fix_constants.h"

namespace {

using Line = std::vector<LinePoint>;

constexpr double kNone = tuka::NO_CROSSING;  // a missing lon2
constexpr double kUntouched = 777.0;         // what the searches never write over

struct SearchCase {
  std::string name;
  Line lineA;
  Line lineB;
  double best;  // expected best distance
  double lon;   // expected candidate, or kUntouched when none is admitted
  double lat;
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

double Search(const SearchCase& c, GeoPoint& candidate, bool outside) {
  candidate = {kUntouched, kUntouched, kUntouched};
  const auto countA = static_cast<std::int32_t>(c.lineA.size());
  const auto countB = static_cast<std::int32_t>(c.lineB.size());
  if (!outside)
    return tuka::CoarseIntersection(c.lineA.data(), countA, c.lineB.data(), countB, candidate);
  // Every outside case is centred at 100 E 20 N.
  return tuka::CoarseIntersectionOutside(c.lineA.data(), countA, c.lineB.data(), countB, 100.0,
                                         20.0, candidate);
}

void ExpectCandidate(const SearchCase& c, bool outside) {
  GeoPoint candidate;
  const double best = Search(c, candidate, outside);
  EXPECT_NEAR(best, c.best, 1e-12);
  EXPECT_EQ(candidate.lon, c.lon);
  EXPECT_EQ(candidate.lat, c.lat);
  EXPECT_EQ(candidate.height, kUntouched) << "a search never writes the height";
}

// Ties are exact: every tied distance below is formed from exactly
// representable differences.
class FirstSearch : public ::testing::TestWithParam<SearchCase> {};
TEST_P(FirstSearch, PicksTheExpectedLineAPoint) { ExpectCandidate(GetParam(), false); }

INSTANTIATE_TEST_SUITE_P(
    Cases, FirstSearch,
    ::testing::Values(
        SearchCase{"SharedPointGivesZero",
                   {{10, 50, kNone}, {10.1, 50.3, kNone}},
                   {{9.9, 48, kNone}, {10.1, 50.3, kNone}},
                   0.0,
                   50.3,
                   10.1},
        // The candidate always comes from line A, never from line B.
        SearchCase{"CandidateFromLineA", {{10, 50, kNone}}, {{10.3, 50.4, kNone}}, 0.5, 50, 10},
        SearchCase{"TieGoesToTheEarlierLineASample",
                   {{10, 50, kNone}, {10.5, 50, kNone}},
                   {{10.25, 50, kNone}},
                   0.25,
                   50,
                   10},
        // The first B sample reaches distance 1 through A.lon2; the second
        // only ties it through A.lon1.
        SearchCase{"TieGoesToTheEarlierLineBSample",
                   {{10, 50, 52}},
                   {{10, 53, kNone}, {10, 49, 51}},
                   1,
                   52,
                   10},
        // lon1 and lon2 of one A sample equally far from B.lon1: pairing 1 wins.
        SearchCase{"TieGoesToPairingOneBeforeTwo", {{10, 50, 52}}, {{10, 51, kNone}}, 1, 50, 10},
        // A.lon2-B.lon1 (pairing 2) and A.lon1-B.lon2 (pairing 4) tie; A.lon1-B.lon1
        // and A.lon2-B.lon2 are further apart.
        SearchCase{"TieGoesToPairingTwoBeforeFour", {{10, 50, 60}}, {{10, 61, 51}}, 1, 60, 10},
        SearchCase{"PairingThreeWhenBothHaveSecondCrossings",
                   {{10, 50, 60}},
                   {{10, 55, 60.5}},
                   0.5,
                   60,
                   10},
        SearchCase{"PairingFourFromLineAFirstCrossing",
                   {{10, 50, kNone}},
                   {{10, 70, 50.25}},
                   0.25,
                   50,
                   10},
        // A missing second crossing is never a longitude of -1, on either line.
        SearchCase{"MarkerIsNotALongitude",
                   {{0, 50, kNone}},
                   {{0, 10, kNone}, {0, -0.5, kNone}},
                   40,
                   50,
                   0},
        SearchCase{
            "MarkerOnLineBIsNotALongitude", {{0, -1.25, kNone}}, {{0, 30, kNone}}, 31.25, -1.25, 0},
        // Degrees, planar: no cos(lat) shrinking of longitude, no wrap at 180.
        SearchCase{"NoWrapAcrossTheAntimeridian",
                   {{0, 179.9, kNone}, {60, 100, kNone}},
                   {{0, -179.9, kNone}, {60, 103, kNone}},
                   3,
                   100,
                   60},
        SearchCase{"NaNNeverReplaces",
                   {{10, 50, kNone}},
                   {{std::numeric_limits<double>::quiet_NaN(), 50, kNone}, {10, 52, kNone}},
                   2,
                   50,
                   10}),
    [](const auto& info) { return info.param.name; });

class OutsideSearch : public ::testing::TestWithParam<SearchCase> {};
TEST_P(OutsideSearch, AdmitsOnlyWhatTheWindowAllows) { ExpectCandidate(GetParam(), true); }

// Centre 100 E 20 N: the open window is 98.5 < lon < 101.5, 18.5 < lat < 21.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutsideSearch,
    ::testing::Values(SearchCase{"BorderLatitudeAboveIsOutside",
                                 {{21.5, 100, kNone}},
                                 {{21.5, 100.1, kNone}},
                                 0.1,
                                 100,
                                 21.5},
                      SearchCase{"BorderLatitudeBelowIsOutside",
                                 {{18.5, 100, kNone}},
                                 {{18.5, 100.1, kNone}},
                                 0.1,
                                 100,
                                 18.5},
                      SearchCase{"BorderLongitudeEastIsOutside",
                                 {{20, 101.5, kNone}},
                                 {{20.1, 101.5, kNone}},
                                 0.1,
                                 101.5,
                                 20},
                      SearchCase{"BorderLongitudeWestIsOutside",
                                 {{20, 98.5, kNone}},
                                 {{19.9, 98.5, kNone}},
                                 0.1,
                                 98.5,
                                 20},
                      SearchCase{"PairingOneNeedsBothPointsOutside",
                                 {{20, 100.2, kNone}, {22, 102, kNone}},
                                 {{22.1, 102, kNone}, {20, 100.21, kNone}},
                                 0.1,
                                 102,
                                 22},
                      // Pairing 4 tests only line B's second crossing: a line-A point inside
                      // the window becomes the candidate.
                      SearchCase{"PairingFourAdmitsAnInsideLineAPoint",
                                 {{21.4, 100, kNone}},
                                 {{21.6, 130, 100}},
                                 0.2,
                                 100,
                                 21.4},
                      // Pairing 2 tests only line A's second crossing: B's first may be inside.
                      SearchCase{"PairingTwoAdmitsAnInsideLineBPoint",
                                 {{20, 100.3, 101.6}},
                                 {{20, 100.5, kNone}},
                                 1.1,
                                 101.6,
                                 20},
                      SearchCase{"PairingThreeNeedsBothSecondCrossingsOutside",
                                 {{20, 100.1, 102}, {25, 110, 111}},
                                 {{20, 100.2, 101.4}, {25, 120, 111.5}},
                                 0.5,
                                 111,
                                 25},
                      SearchCase{"BothLinesInsideAdmitNothing",
                                 {{19, 99, 101}, {21, 100, kNone}},
                                 {{19.5, 100.5, 99.5}, {20, 100, kNone}},
                                 tuka::START_DISTANCE,
                                 kUntouched,
                                 kUntouched}),
    [](const auto& info) { return info.param.name; });

TEST(ExclusionWindow, IsOpenAtItsBordersAsComputedInDoublePrecision) {
  // 0.1 + 1.5 rounds to 1.6: the border is the computed sum, not the real one.
  const double centre = 0.1;
  const double border = centre + tuka::EXCLUSION_HALF_WIDTH;
  EXPECT_FALSE(tuka::InsideExclusionWindow(centre, centre, centre, border));
  EXPECT_TRUE(tuka::InsideExclusionWindow(centre, centre, centre, std::nextafter(border, 0.0)));
  EXPECT_FALSE(tuka::InsideExclusionWindow(centre, centre, centre - 1.5, centre));
  EXPECT_TRUE(tuka::InsideExclusionWindow(centre, centre, centre, centre));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(tuka::InsideExclusionWindow(centre, centre, nan, centre));
}

}  // namespace

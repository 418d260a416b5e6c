// The frame shared by both fix exports, driven with hand-made lines and a
// recording refinement: what it writes on every path, when it refines, the
// 1.2-degree limit, the centre of the exclusion window, and that both lines
// are released on every path (the sanitizer build checks for leaks).
#include "fix_frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "DLL_TUKA.h"
#include "bit_pattern.h"
#include "closest_pair_search.h"
#include "find_longitude_crossings.h"
#include "fix_constants.h"
#include "hand_over_line.h"

namespace {

using tuka::NO_FIX;

constexpr double kNone = tuka::NO_CROSSING;  // a missing lon2

// Delivers a fixed line exactly as a line export would, through HandOverLine.
struct FakeTrace {
  std::vector<LinePoint> samples;
  void operator()(LinePoint** points, std::int32_t* count) const {
    tuka::PointList list(samples.begin(), samples.end());
    tuka::HandOverLine(std::move(list), points, count);
  }
};

// Records the start point of each refinement and moves the candidate by a
// fixed offset, so refined and unrefined values can be told apart.
struct RecordingRefine {
  std::vector<GeoPoint>* starts;
  double shift = 0.25;
  void operator()(GeoPoint& candidate) const {
    starts->push_back(candidate);
    candidate = {candidate.lon + shift, candidate.lat + shift, 0.5};
  }
};

FixResult Garbage() { return {{-7, -7, -7}, {-7, -7, -7}}; }

void ExpectNoFix(const GeoPoint& c) {
  EXPECT_EQ(c.lon, NO_FIX);
  EXPECT_EQ(c.lat, NO_FIX);
  EXPECT_EQ(c.height, NO_FIX);
}

// A first pair that meets at 40 E 30 N, and a second pair near 0 E 10 N whose
// line-B point is `secondLon` degrees east of the line-A point.
FakeTrace LineA() { return {{{10, 0, kNone}, {30, 40, kNone}}}; }
FakeTrace LineB(double secondLon) { return {{{10, secondLon, kNone}, {30, 40, kNone}}}; }

TEST(FixFrame, EitherLineEmptyGivesNoFixSixTimesAndNoRefinement) {
  const FakeTrace empty{{}};
  for (const auto& [a, b] :
       {std::pair{empty, LineB(1)}, std::pair{LineA(), empty}, std::pair{empty, empty}}) {
    std::vector<GeoPoint> starts;
    FixResult result = Garbage();
    tuka::RunFixFrame(a, b, RecordingRefine{&starts}, result);
    ExpectNoFix(result.fix1);
    ExpectNoFix(result.fix2);
    EXPECT_TRUE(starts.empty());
  }
}

TEST(FixFrame, RefinesTheCoarseFirstCandidateWithItsHeightZeroedFirst) {
  std::vector<GeoPoint> starts;
  FixResult result = Garbage();
  tuka::RunFixFrame(LineA(), LineB(5), RecordingRefine{&starts}, result);
  ASSERT_EQ(starts.size(), 1u) << "the second pair, 5 degrees apart, is not refined";
  EXPECT_EQ(starts[0].lon, 40);
  EXPECT_EQ(starts[0].lat, 30);
  EXPECT_EQ(Bits(starts[0].height), Bits(0.0));
  EXPECT_EQ(result.fix1.lon, 40.25);
  ExpectNoFix(result.fix2);
}

TEST(FixFrame, SecondCandidateIsRefinedAtExactlyTheLimitAndNotOneUlpBeyond) {
  const double limit = tuka::SECOND_FIX_LIMIT;
  ASSERT_EQ(tuka::PairDistance(10, 0, 10, limit), limit) << "the fixture must hit 1.2 exactly";
  {
    std::vector<GeoPoint> starts;
    FixResult result = Garbage();
    tuka::RunFixFrame(LineA(), LineB(limit), RecordingRefine{&starts}, result);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1].lon, 0.0);
    EXPECT_EQ(starts[1].lat, 10.0);
    EXPECT_EQ(Bits(starts[1].height), Bits(0.0));
    EXPECT_EQ(result.fix2.lon, 0.25);
  }
  {
    std::vector<GeoPoint> starts;
    FixResult result = Garbage();
    tuka::RunFixFrame(LineA(), LineB(std::nextafter(limit, 2.0)), RecordingRefine{&starts}, result);
    EXPECT_EQ(starts.size(), 1u);
    ExpectNoFix(result.fix2);
  }
}

TEST(FixFrame, LinesEntirelyInsideTheExclusionWindowGiveNoSecondCandidate) {
  std::vector<GeoPoint> starts;
  FixResult result = Garbage();
  tuka::RunFixFrame(FakeTrace{{{30, 40, kNone}, {30.5, 40.5, 39.5}}},
                    FakeTrace{{{30, 40, kNone}, {31, 40.6, kNone}}}, RecordingRefine{&starts},
                    result);
  EXPECT_EQ(starts.size(), 1u);
  ExpectNoFix(result.fix2);
}

TEST(FixFrame, FirstCandidateIsRefinedHoweverFarApartItsPairLies) {
  std::vector<GeoPoint> starts;
  FixResult result = Garbage();
  tuka::RunFixFrame(FakeTrace{{{-20, 10, kNone}}}, FakeTrace{{{20, 150, kNone}}},
                    RecordingRefine{&starts}, result);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].lon, 10);
  EXPECT_EQ(starts[0].lat, -20);
  ExpectNoFix(result.fix2);
}

TEST(FixFrame, TheExclusionWindowSurroundsTheUnrefinedFirstCandidate) {
  // The refinement moves fix1 from 40 E 30 N onto 0 E 10 N. Around the refined
  // point the second pair would be excluded; around the coarse one it is found.
  std::vector<GeoPoint> starts;
  FixResult result = Garbage();
  const auto moveFirstAway = [&starts](GeoPoint& candidate) {
    starts.push_back(candidate);
    candidate = {0.0, 10.0, 0.0};
  };
  tuka::RunFixFrame(LineA(), LineB(0.5), moveFirstAway, result);
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[1].lon, 0.0);
  EXPECT_EQ(starts[1].lat, 10.0);
}

TEST(FixFrame, OutOfMemoryInTheSecondTraceReachesTheCallerWithoutLosingTheFirstLine) {
  std::vector<GeoPoint> starts;
  FixResult result = Garbage();
  const auto failingTrace = [](LinePoint**, std::int32_t*) { throw std::bad_alloc(); };
  EXPECT_THROW(tuka::RunFixFrame(LineA(), failingTrace, RecordingRefine{&starts}, result),
               std::bad_alloc);
  EXPECT_TRUE(starts.empty());
  // result was zeroed before the traces ran.
  EXPECT_EQ(Bits(result.fix1.lon), Bits(0.0));
}

}  // namespace

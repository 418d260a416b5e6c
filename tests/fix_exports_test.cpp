// The two fix exports end to end: known emitters recovered from exact
// measurements, the exchange symmetry, empty lines, and outputs that never
// depend on what the caller left in box.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "DLL_TUKA.h"
#include "bit_pattern.h"
#include "candidate_fields.h"
#include "fix_scenarios.h"

namespace {

// Along a meridian this is about 0.11 m on the ground.
constexpr double kRecovered = 1e-6;  // degrees

std::string Describe(const GeoPoint& p) {
  return "(" + std::to_string(p.lon) + ", " + std::to_string(p.lat) + ", " +
         std::to_string(p.height) + ")";
}

// Height is compared with 0 and not with emitter.height, so this suits emitters on the surface, as
// those in this file are. A NaN coordinate makes its comparison false, so such a candidate is not
// near anything.
bool Near(const GeoPoint& candidate, const GeoPoint& emitter) {
  return std::fabs(candidate.lon - emitter.lon) <= kRecovered &&
         std::fabs(candidate.lat - emitter.lat) <= kRecovered &&
         std::fabs(candidate.height) <= 1e-3;
}

// Either slot may hold the emitter, because two position lines can cross at more than one point
// and the test does not fix which crossing comes first. The loop then rejects a candidate with one
// or two of its three fields missing.
void ExpectRecovered(const FixResult& result, const GeoPoint& emitter) {
  EXPECT_TRUE(Near(result.fix1, emitter) || Near(result.fix2, emitter))
      << "fix1 " << Describe(result.fix1) << ", fix2 " << Describe(result.fix2);
  for (const GeoPoint* c : {&result.fix1, &result.fix2}) {
    const int missing = MissingFields(*c);
    EXPECT_TRUE(missing == 0 || missing == 3) << "a candidate is whole or absent";
  }
}

void ExpectNoCandidates(const FixResult& result) {
  EXPECT_EQ(MissingFields(result.fix1), 3);
  EXPECT_EQ(MissingFields(result.fix2), 3);
}

// Bit patterns are compared instead of values, so a last-digit difference or a changed sign of
// zero fails, while a NaN with the same bits passes.
void ExpectSameBits(const SearchBox& a, const SearchBox& b) {
  EXPECT_EQ(Bits(a.latMin), Bits(b.latMin));
  EXPECT_EQ(Bits(a.latMax), Bits(b.latMax));
  EXPECT_EQ(Bits(a.lonMin), Bits(b.lonMin));
  EXPECT_EQ(Bits(a.lonMax), Bits(b.lonMax));
}

void ExpectSameBits(const FixResult& a, const FixResult& b) {
  const double* x = &a.fix1.lon;
  const double* y = &b.fix1.lon;
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Bits(x[i]), Bits(y[i])) << "field " << i;
}

// Gets the expected search window of a pair of states from the single-satellite line export. The
// difference of 0.0 and the frequency of 1e9 are arbitrary, since the box alone is returned and
// the line is freed. The two-satellite tests use it as well, which relies on both exports laying
// the same window for the same two states.
SearchBox Window(const SatState& a, const SatState& b) {
  SearchBox box;
  LinePoint* points = nullptr;
  std::int32_t count = 0;
  SingleStar_PCX(&a, &b, &box, 0.0, 1e9, &points, &count);
  freeBuff(points);
  return box;
}

class TwoStarEmitter : public ::testing::TestWithParam<GeoPoint> {};

// A round trip: the differences are computed from a known emitter, and the fix has to lead back to
// it.
TEST_P(TwoStarEmitter, IsRecoveredByOneCandidate) {
  const TwoStarScenario s = GeostationaryPair();
  SearchBox box;
  FixResult result;
  TwoStarFix(s, MeasureTwoStar(s, GetParam()), box, result);
  ExpectRecovered(result, GetParam());
}

INSTANTIATE_TEST_SUITE_P(GeostationaryPair, TwoStarEmitter,
                         ::testing::Values(GeoPoint{104.0, 22.0, 0.0}, GeoPoint{105.0, 30.0, 0.0},
                                           GeoPoint{120.0, -12.5, 0.0}, GeoPoint{95.3, 8.7, 0.0}));

class SingleStarEmitter : public ::testing::TestWithParam<GeoPoint> {};

TEST_P(SingleStarEmitter, IsRecoveredByOneCandidate) {
  const SingleStarScenario s = LowOrbitThreeEpochs();
  SearchBox box;
  FixResult result;
  SingleStarFix(s, MeasureSingleStar(s, GetParam()), box, result);
  ExpectRecovered(result, GetParam());
}

INSTANTIATE_TEST_SUITE_P(LowOrbit, SingleStarEmitter,
                         ::testing::Values(GeoPoint{115.0, 25.0, 0.0}, GeoPoint{96.0, 12.0, 0.0},
                                           GeoPoint{110.0, 35.0, 0.0}));

// Exchanging the satellites reverses the sign of both differences while the geometry stays the
// same. Asking for equal bits, not just close values, also demands that rounding does not depend
// on the order in which the satellites are given.
TEST(TwoStarFix, ExchangingTheSatellitesAndNegatingTheDifferencesChangesNoBit) {
  const TwoStarScenario s = GeostationaryPair();
  const TwoStarMeasurements m = MeasureTwoStar(s, GeoPoint{104.0, 22.0, 0.0});
  SearchBox box;
  SearchBox swappedBox;
  FixResult result;
  FixResult swappedResult;
  TwoStarFix(s, m, box, result);
  TwoStarFix(Exchanged(s), Negated(m), swappedBox, swappedResult);
  ExpectSameBits(box, swappedBox);
  ExpectSameBits(result, swappedResult);
}

TEST(TwoStarFix, AnImpossibleTimeDifferenceGivesNoCandidatesAndStillWritesTheWindow) {
  const TwoStarScenario s = GeostationaryPair();
  TwoStarMeasurements m = MeasureTwoStar(s, GeoPoint{104.0, 22.0, 0.0});
  // Moves the target's time difference away from the reference by 1.0 and leaves the frequency
  // difference valid, so it is the time line that has no points.
  m.tdoaTarget = s.tdoaRef + 1.0;
  // Zeroed first, so that the comparison with Window below can succeed only if the call wrote the
  // box.
  SearchBox box{};
  FixResult result{};
  TwoStarFix(s, m, box, result);
  ExpectNoCandidates(result);
  ExpectSameBits(box, Window(s.sat1, s.sat2));
}

TEST(SingleStarFix, EitherImpossibleDifferenceGivesNoCandidatesAndTheWindowOfTheSecondLine) {
  const SingleStarScenario s = LowOrbitThreeEpochs();
  const SingleStarMeasurements m = MeasureSingleStar(s, GeoPoint{115.0, 25.0, 0.0});
  // Spoils one difference at a time: 1e9 for the line of s0 and s1, then -1e9 for the line of s0
  // and s2. The expected box is that of s0 and s2 in both cases, so a failure of the first line
  // must not stop the second window from being written.
  for (const SingleStarMeasurements& impossible :
       {SingleStarMeasurements{1e9, m.fdoa02}, SingleStarMeasurements{m.fdoa01, -1e9}}) {
    SearchBox box{};
    FixResult result{};
    SingleStarFix(s, impossible, box, result);
    ExpectNoCandidates(result);
    ExpectSameBits(box, Window(s.s0, s.s2));
  }
}

TEST(SingleStarFix, LeavesTheWindowOfEpochsZeroAndTwo) {
  const SingleStarScenario s = LowOrbitThreeEpochs();
  SearchBox box;
  FixResult result;
  SingleStarFix(s, MeasureSingleStar(s, GeoPoint{115.0, 25.0, 0.0}), box, result);
  ExpectSameBits(box, Window(s.s0, s.s2));
  const SearchBox first = Window(s.s0, s.s1);
  // Without this check the comparison above could pass even if the box came from the first line,
  // because the two windows might be the same.
  EXPECT_NE(box.lonMin, first.lonMin);
}

TEST(FixExports, WhatTheCallerLeavesInBoxAndResultHasNoEffect) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The two starting boxes differ in every field, as do the two starting results. A field that an
  // export leaves unwritten or reads as input therefore shows up as a mismatch, without any
  // expected values being needed.
  const SearchBox entries[] = {{nan, nan, nan, nan}, {1e300, -1e300, 5, 5}};
  const FixResult resultEntries[] = {{{nan, nan, nan}, {nan, nan, nan}},
                                     {{999, 999, 999}, {-1, -1, -1}}};
  const TwoStarScenario two = GeostationaryPair();
  const TwoStarMeasurements twoM = MeasureTwoStar(two, GeoPoint{104.0, 22.0, 0.0});
  const SingleStarScenario one = LowOrbitThreeEpochs();
  const SingleStarMeasurements oneM = MeasureSingleStar(one, GeoPoint{115.0, 25.0, 0.0});
  for (int i = 0; i < 2; ++i) {
    SearchBox twoBox[2] = {entries[0], entries[1]};
    FixResult twoResult[2] = {resultEntries[0], resultEntries[1]};
    SearchBox oneBox[2] = {entries[0], entries[1]};
    FixResult oneResult[2] = {resultEntries[0], resultEntries[1]};
    // Both calls of an export get the same scenario and measurements; what differs is the content
    // already in box and result. The exports also alternate, so state carried over from one to the
    // other could show as well.
    for (int k = 0; k < 2; ++k) {
      TwoStarFix(two, twoM, twoBox[k], twoResult[k]);
      SingleStarFix(one, oneM, oneBox[k], oneResult[k]);
    }
    ExpectSameBits(twoBox[0], twoBox[1]);
    ExpectSameBits(twoResult[0], twoResult[1]);
    ExpectSameBits(oneBox[0], oneBox[1]);
    ExpectSameBits(oneResult[0], oneResult[1]);
  }
}

}  // namespace

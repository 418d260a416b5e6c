// The two refinements from known starts: they bring a candidate several
// degrees off onto the exact solution, stay at the solution, and are
// symmetric under exchanging the satellites, bit for bit.
#include "refine_fix.h"

#include <gtest/gtest.h>

#include <cmath>

#include "DLL_TUKA.h"
#include "bit_pattern.h"
#include "fix_scenarios.h"

namespace {

// Makes the measurements an emitter at a known place would give, hands them with a start point to
// a refinement and judges the point it leaves. Both wrappers take the start by value, let the
// library overwrite that copy and return it, so a caller can use one start for two runs. Accuracy
// is judged with tolerances, the exchange of the satellites by bit patterns.
constexpr double kAngleTolerance = 1e-9;   // degrees
// An angle of 1e-9 degree is about 0.1 mm on the ground, so the 1 mm allowed in height is the
// looser limit.
constexpr double kHeightTolerance = 1e-3;  // m

// The height is held against 0, not against expected.height, so this suits only emitters on the
// ellipsoid, as the ones here are.
void ExpectAt(const GeoPoint& actual, const GeoPoint& expected) {
  EXPECT_NEAR(actual.lon, expected.lon, kAngleTolerance);
  EXPECT_NEAR(actual.lat, expected.lat, kAngleTolerance);
  EXPECT_NEAR(actual.height, 0.0, kHeightTolerance);
}

GeoPoint RefinedTwoStar(const TwoStarScenario& s, const TwoStarMeasurements& m, GeoPoint start) {
  tuka::RefineTwoStarFix(s.sat1, s.sat2, s.station, m.tdoaTarget, m.fdoaTarget, s.tdoaRef,
                         s.fdoaRef, s.freqTarget, s.freqRef, start);
  return start;
}

GeoPoint RefinedSingleStar(const SingleStarScenario& s, const SingleStarMeasurements& m,
                           GeoPoint start) {
  tuka::RefineSingleStarFix(s.s0, s.s1, s.s2, m.fdoa01, m.fdoa02, s.freq, start);
  return start;
}

TEST(RefineTwoStarFix, BringsAStartFiveDegreesOffOntoTheEmitter) {
  const TwoStarScenario s = GeostationaryPair();
  const GeoPoint emitter{105.0, 30.0, 0.0};
  const TwoStarMeasurements m = MeasureTwoStar(s, emitter);
  ExpectAt(RefinedTwoStar(s, m, GeoPoint{100.0, 25.0, 0.0}), emitter);
}

TEST(RefineTwoStarFix, AStartAtTheEmitterStaysThere) {
  const TwoStarScenario s = GeostationaryPair();
  // One emitter north and one south of the equator, so that staying put is shown for both signs of
  // the latitude.
  for (const GeoPoint& emitter : {GeoPoint{105.0, 30.0, 0.0}, GeoPoint{120.0, -12.5, 0.0}}) {
    ExpectAt(RefinedTwoStar(s, MeasureTwoStar(s, emitter), emitter), emitter);
  }
}

TEST(RefineTwoStarFix, ExchangingTheSatellitesAndNegatingTheDifferencesChangesNoBit) {
  const TwoStarScenario s = GeostationaryPair();
  const TwoStarMeasurements m = MeasureTwoStar(s, GeoPoint{105.0, 30.0, 0.0});
  const GeoPoint start{100.0, 25.0, 0.0};
  const GeoPoint a = RefinedTwoStar(s, m, start);
  // With the satellites exchanged, the same emitter gives differences of opposite sign, so both
  // runs pose one problem. They must share the start for their passes to correspond.
  const GeoPoint b = RefinedTwoStar(Exchanged(s), Negated(m), start);
  // Comparing values would let 0.0 pass for -0.0; the bit patterns tell them apart.
  EXPECT_EQ(Bits(a.lon), Bits(b.lon));
  EXPECT_EQ(Bits(a.lat), Bits(b.lat));
  EXPECT_EQ(Bits(a.height), Bits(b.height));
}

TEST(RefineSingleStarFix, BringsAStartDegreesOffOntoTheEmitterAndStaysThere) {
  const SingleStarScenario s = LowOrbitThreeEpochs();
  const GeoPoint emitter{115.0, 25.0, 0.0};
  const SingleStarMeasurements m = MeasureSingleStar(s, emitter);
  ExpectAt(RefinedSingleStar(s, m, GeoPoint{113.0, 27.0, 0.0}), emitter);
  ExpectAt(RefinedSingleStar(s, m, emitter), emitter);
}

TEST(RefineSingleStarFix, KeepsTheHeightTheEllipsoidRowGivesAndEndsOnNonFiniteInput) {
  const SingleStarScenario s = LowOrbitThreeEpochs();
  const SingleStarMeasurements m = MeasureSingleStar(s, GeoPoint{115.0, 25.0, 0.0});
  // A start 5 km up is pulled onto the surface; the height is not forced.
  const GeoPoint high = RefinedSingleStar(s, m, GeoPoint{115.0, 25.0, 5000.0});
  EXPECT_NEAR(high.height, 0.0, kHeightTolerance);
  // A NaN measurement runs all passes and converts whatever they give.
  const GeoPoint lost = RefinedSingleStar(s, {std::nan(""), m.fdoa02}, GeoPoint{115.0, 25.0, 0.0});
  // Only the first measurement is NaN, yet all three coordinates must show it: a finite one could
  // be taken for part of a fix.
  EXPECT_TRUE(std::isnan(lost.lon) && std::isnan(lost.lat) && std::isnan(lost.height));
}

}  // namespace

// Every candidate of a fix is checked before anything takes it: the ones
// the exports return off the surface, as NaN or twice are rejected with
// their reason, and the mistakes that explain a fix with no candidate are
// named.
#include "fix/candidate_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "fix/mistake_hints.h"
#include "fix/no_fix_reason.h"
#include "fix/run_fix.h"
#include "fix/scenario_windows.h"
#include "fix/visible_region.h"
#include "fix/window_contains.h"
#include "model/geodesic_distance.h"
#include "model/measurement_fit.h"
#include "model/simulate.h"
#include "scenario/tuka_scenarios.h"

namespace tuka_tool {
namespace {

// A geostationary pair over 13 E and 16 E drifting at the given velocities
// (m/s), its emitter's exact measurements simulated on a 14.25 GHz uplink.
Scenario PairOver13And16(const GeoPoint& emitter, const SatState& v1, const SatState& v2) {
  Scenario s;
  TwoSatelliteMeasurements& m = s.setup.emplace<TwoSatelliteMeasurements>();
  m.sat1 = GeostationaryAbove(13.0, 0.0, v1.vx, v1.vy, v1.vz);
  m.sat2 = GeostationaryAbove(16.0, 0.0, v2.vx, v2.vy, v2.vz);
  m.refStation = {10.0, 50.0, 0.0};
  m.freqTarget = 14.25e9;
  m.freqRef = 14.3e9;
  s.truth = emitter;
  return Simulate(s);
}

Scenario Negated(Scenario s) {
  Two(s).fdoaTarget = -Two(s).fdoaTarget;
  Two(s).fdoaRef = -Two(s).fdoaRef;
  return s;
}

const WindowChoice kAuto{WindowMode::Auto, 0.0};
const WindowChoice kSpecified{};

// What a candidate that passed must be, checked here without the checks'
// own code: finite, on the ellipsoid, inside the windows, seen, on both lines.
void ExpectSound(const Scenario& s, const FixOutcome& fix, const GeoPoint& c, const char* what) {
  EXPECT_TRUE(std::isfinite(c.lon) && std::isfinite(c.lat)) << what;
  EXPECT_LE(std::fabs(c.height), CANDIDATE_HEIGHT_TOLERANCE_M) << what;
  for (const TracedLine& line : fix.lines) {
    EXPECT_TRUE(WindowContains(line.box, c, WINDOW_TOLERANCE_DEG)) << what;
  }
  EXPECT_TRUE(SeenByAll(ObservingPositions(s), c)) << what;
  EXPECT_TRUE(FitsMeasurements(s, c)) << what;
}

TEST(CheckCandidates, RejectsWhatTheExportsReturnOffTheSurfaceAsNaNOrTwice) {
  struct Case {
    const char* what;
    Scenario scenario;
    WindowChoice window;
    const char* rejected;  // the name of the rejected candidate, or ""
    const char* reason;
  };
  const Case cases[] = {
      {"signs flipped: the refinement leaves the surface",
       Negated(
           PairOver13And16({33, -32, 0}, {0, 0, 0, -2.5, 2.7, -2.8}, {0, 0, 0, 1.4, -2.9, -1.5})),
       kAuto, "fix1", "off the surface"},
      {"signs flipped: the refinement ends in NaN",
       Negated(PairOver13And16({28, 36, 0}, {0, 0, 0, -0.9, 2.3, 2.6}, {0, 0, 0, 0.0, 1.1, 2.7})),
       kAuto, "fix1", "not a number"},
      {"both candidates refine to one crossing",
       PairOver13And16({-0.755, 7.477, 0}, {0, 0, 0, -1.765, 1.045, -0.402},
                       {0, 0, 0, -1.835, -2.373, 0.996}),
       kSpecified, "fix2", "a copy of fix1"},
      {"a sound fix",
       PairOver13And16({20, 30, 0}, {0, 0, 0, 1.2, -0.8, 3.0}, {0, 0, 0, -0.9, 1.1, -2.5}), kAuto,
       "", ""},
  };
  for (const Case& c : cases) {
    const FixOutcome fix = RunFixFor(c.scenario, c.window);
    for (const GeoPoint* p : {&fix.result.fix1, &fix.result.fix2}) {
      if (IsCandidate(*p)) ExpectSound(c.scenario, fix, *p, c.what);
    }
    const std::vector<CandidateCheck> rejected = RejectedCandidates(fix);
    if (std::string(c.rejected).empty()) {
      EXPECT_TRUE(rejected.empty()) << c.what << ": " << rejected.front().reason;
      continue;
    }
    ASSERT_EQ(rejected.size(), 1u) << c.what;
    EXPECT_EQ(rejected.front().name, c.rejected) << c.what;
    EXPECT_NE(rejected.front().reason.find(c.reason), std::string::npos)
        << c.what << ": " << rejected.front().reason;
  }
}

TEST(CheckCandidate, NamesTheFirstCheckAPointFails) {
  const Scenario s =
      PairOver13And16({20, 30, 0}, {0, 0, 0, 1.2, -0.8, 3.0}, {0, 0, 0, -0.9, 1.1, -2.5});
  const std::vector<SearchBox> everywhere{{-90, 90, -180, 180}};
  const std::vector<SearchBox> eastOf25{{-90, 90, 25, 60}};
  struct Case {
    const char* what;
    GeoPoint point;
    double height_m;
    std::vector<SearchBox> windows;
    const char* reason;  // "" when it passes
  };
  const Case cases[] = {
      {"the emitter", {20, 30, 0}, 0.0, everywhere, ""},
      {"the emitter at 500 m, checked at 500 m",
       {20, 30, 500},
       500.0,
       everywhere,
       "lines do not cross"},
      {"the emitter checked at 2 m", {20, 30, 0}, 2.0, everywhere, "off the surface"},
      {"the emitter outside the window", {20, 30, 0}, 0.0, eastOf25, "outside the window"},
      {"10 km north of it", {20, 30.09, 0}, 0.0, everywhere, "lines do not cross here"},
      {"the far side of the Earth", {-160, -30, 0}, 0.0, everywhere, "below the horizon"},
      {"NaN", {std::nan(""), 30, 0}, 0.0, everywhere, "not a number"},
  };
  for (const Case& c : cases) {
    const CandidateCheck check =
        CheckCandidate(s, "fix1", c.point, c.height_m, c.windows, {"time", "frequency"});
    EXPECT_NE(check.reason.find(c.reason), std::string::npos) << c.what << ": " << check.reason;
    EXPECT_EQ(check.reason.empty(), std::string(c.reason).empty())
        << c.what << ": " << check.reason;
  }
  // The crossing's figures: the time and frequency difference lines of
  // this pair cross at a fair angle, unit rows condition number
  // cot(angle / 2).
  const CandidateCheck sound = CheckCandidate(s, "fix1", {20, 30, 0}, 0.0, everywhere, {"a", "b"});
  EXPECT_GT(sound.crossingAngle_deg, 10.0);
  EXPECT_NEAR(sound.conditionNumber, 1.0 / std::tan(0.5 * sound.crossingAngle_deg * M_PI / 180.0),
              1e-9 * sound.conditionNumber);
  EXPECT_LT(sound.lineDistance_m[0] + sound.lineDistance_m[1], 1e-3);
}

TEST(WindowContains, HoldsPointsScannedPastAPoleOnTheFarMeridian) {
  const SearchBox pastNorthPole{50.0, 110.0, -30.0, 30.0};
  const SearchBox acrossAntimeridian{-10.0, 10.0, 170.0, 200.0};
  struct Case {
    SearchBox box;
    GeoPoint point;
    bool inside;
  };
  const Case cases[] = {
      {pastNorthPole, {10.0, 60.0, 0}, true},
      {pastNorthPole, {190.0, 80.0, 0}, true},  // latitude 100 on meridian 10
      {pastNorthPole, {100.0, 80.0, 0}, false},
      {acrossAntimeridian, {-175.0, 0.0, 0}, true},
      {acrossAntimeridian, {-150.0, 0.0, 0}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WindowContains(c.box, c.point), c.inside) << c.point.lon << " " << c.point.lat;
  }
}

// With no candidate, the corrections of the common mistakes are tried; the
// one that explains the data finds the emitter again.
TEST(MistakeHints, NameTheMistakeThatExplainsTheData) {
  const GeoPoint emitter{33, -32, 0};
  const Scenario exact =
      PairOver13And16(emitter, {0, 0, 0, -2.5, 2.7, -2.8}, {0, 0, 0, 1.4, -2.9, -1.5});
  Scenario satellitesSwapped = exact;
  for (double* v : {&Two(satellitesSwapped).tdoaTarget, &Two(satellitesSwapped).fdoaTarget,
                    &Two(satellitesSwapped).tdoaRef, &Two(satellitesSwapped).fdoaRef}) {
    *v = -*v;
  }
  Scenario stationSwapped = exact;
  std::swap(Two(stationSwapped).tdoaTarget, Two(stationSwapped).tdoaRef);
  std::swap(Two(stationSwapped).fdoaTarget, Two(stationSwapped).fdoaRef);
  Scenario downlink = exact;
  Two(downlink).freqTarget -= 2.8e9;
  Two(downlink).freqRef -= 2.8e9;
  struct Case {
    const char* what;
    Scenario scenario;
    const char* mistake;
  };
  const Case cases[] = {
      {"signs", Negated(exact), "signs flipped"},
      {"satellites", satellitesSwapped, "satellites' recordings swapped"},
      {"station", stationSwapped, "or the emitter's and the station's"},
      {"downlink", downlink, "downlink carrier"},
  };
  for (const Case& c : cases) {
    const FixOutcome fix = RunFixFor(c.scenario, kAuto);
    ASSERT_FALSE(IsCandidate(fix.result.fix1) || IsCandidate(fix.result.fix2)) << c.what;
    bool named = false;
    for (const MistakeHint& hint : MistakeHints(c.scenario, fix)) {
      if (hint.mistake.find(c.mistake) == std::string::npos) continue;
      // A downlink band holds several translations; the right one finds the emitter.
      named = named || GeodesicDistance(hint.position, emitter) < 1.0;
    }
    EXPECT_TRUE(named) << c.what;
  }
}

// One satellite: the signs and the order of the epochs.
TEST(MistakeHints, NameTheMistakesOfOneSatellite) {
  const Scenario exact = Simulate(LowSatelliteThreeEpochs());
  Scenario negated = exact;
  One(negated).fdoa01 = -One(negated).fdoa01;
  One(negated).fdoa02 = -One(negated).fdoa02;
  Scenario swapped = exact;
  std::swap(One(swapped).fdoa01, One(swapped).fdoa02);
  struct Case {
    const char* what;
    Scenario scenario;
    const char* mistake;
  };
  const Case cases[] = {{"signs", negated, "signs flipped"},
                        {"epochs", swapped, "epochs 1 and 2 swapped"}};
  for (const Case& c : cases) {
    const FixOutcome fix = RunFixFor(c.scenario, kAuto);
    ASSERT_FALSE(IsCandidate(fix.result.fix1) || IsCandidate(fix.result.fix2)) << c.what;
    bool named = false;
    for (const MistakeHint& hint : MistakeHints(c.scenario, fix)) {
      named = named || (hint.mistake.find(c.mistake) != std::string::npos &&
                        GeodesicDistance(hint.position, *exact.truth) < 1.0);
    }
    EXPECT_TRUE(named) << c.what;
  }
}

}  // namespace
}  // namespace tuka_tool

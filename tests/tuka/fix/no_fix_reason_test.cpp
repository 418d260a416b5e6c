// Why a fix found nothing: each reason from a scenario that shows it.
#include "fix/no_fix_reason.h"

#include <gtest/gtest.h>

#include <string>

#include "fix/run_fix.h"
#include "model/simulate.h"
#include "scenario/tuka_scenarios.h"

namespace tuka_tool {
namespace {

// The demo's geostationary pair over 110.5 E and 113 E, its emitter's exact
// measurements simulated.
Scenario PairWithEmitterAt(const GeoPoint& emitter) {
  Scenario s;
  // emplace makes the two-satellite alternative the active one and returns a reference into
  // s.setup, so filling m fills the scenario itself.
  TwoSatelliteMeasurements& m = s.setup.emplace<TwoSatelliteMeasurements>();
  m.sat1 = GeostationaryAbove(110.5, 0.04, 1.2, -0.8, 3.0);
  m.sat2 = GeostationaryAbove(113.0, -0.03, -0.9, 1.1, -2.5);
  m.refStation = {116.3, 39.9, 50.0};
  m.freqTarget = 3.9e9;
  m.freqRef = 3.95e9;
  s.truth = emitter;
  return Simulate(s);
}

TEST(ExplainNoFix, SaysWhyNothingWasFoundAndWhatToTry) {
  const WindowChoice automatic{WindowMode::Auto, 0.0};
  const WindowChoice specified{};
  Scenario negated = PairWithEmitterAt({104.0, 22.0, 0.0});
  // Both frequency differences are negated so that target minus reference changes sign as a whole:
  // 120 and 20 Hz would give -100 instead of 100, while negating only one would give -140 or 140.
  // The time differences stay as simulated.
  Two(negated).fdoaTarget = -Two(negated).fdoaTarget;
  Two(negated).fdoaRef = -Two(negated).fdoaRef;
  // Copied after the negation, so it keeps the wrong signs and lacks only the truth.
  Scenario unknownTruth = negated;
  unknownTruth.truth.reset();
  struct Case {
    const char* what;
    Scenario scenario;
    WindowChoice window;
    const char* why;  // empty: a candidate, no reason
    const char* tryThis;
  };
  // The first two rows share one emitter at 35 N and differ only in window, so the window alone
  // decides whether it is found.
  const Case cases[] = {
      {"found", PairWithEmitterAt({104.0, 35.0, 0.0}), automatic, "", ""},
      {"north of the exports' window", PairWithEmitterAt({104.0, 35.0, 0.0}), specified,
       "lies outside the scanned window", "--window auto"},
      {"frequency differences of the wrong sign", negated, automatic,
       "frequency difference line does not pass through", "signs"},
      {"the same without a truth, in the exports' window", unknownTruth, specified,
       "frequency difference line does not pass through", "--window auto"},
  };
  for (const Case& c : cases) {
    const FixOutcome fix = RunFixFor(c.scenario, c.window);
    const auto reason = ExplainNoFix(c.scenario, fix);
    if (std::string(c.why).empty()) {
      EXPECT_FALSE(reason) << c.what;
      continue;
    }
    // Fatal because the lines below dereference reason; a failure ends the test and the remaining
    // cases do not run.
    ASSERT_TRUE(reason) << c.what;
    EXPECT_NE(reason->why.find(c.why), std::string::npos) << c.what << ": " << reason->why;
    EXPECT_NE(reason->tryThis.find(c.tryThis), std::string::npos)
        << c.what << ": " << reason->tryThis;
  }
}

}  // namespace
}  // namespace tuka_tool

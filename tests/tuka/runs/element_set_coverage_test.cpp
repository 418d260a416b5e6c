// Ellipses of satellites given by element sets hold the element-set model's
// error: trials that draw the measurement noise and, per element set, one
// correlated error of its states fall inside the predicted 95 % ellipse at
// the stated share.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "error/predicted_error.h"
#include "model/simulate.h"
#include "runs/monte_carlo.h"
#include "runs/monte_carlo_summary.h"
#include "scenario/parse_scenario.h"

namespace tuka_tool {
namespace {

// The ISS from one element set at three epochs two minutes apart: one
// source, so the three states' errors are drawn together.
const char kIssScenario[] = R"({
  "s0": {"tle": ["1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927",
                 "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537"],
         "at": "2008-09-20T13:00:00Z"},
  "s1": {"tle": ["1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927",
                 "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537"],
         "at": "2008-09-20T13:02:00Z"},
  "s2": {"tle": ["1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927",
                 "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537"],
         "at": "2008-09-20T13:04:00Z"},
  "freq": 2.2e9,
  "truth": {"lon": -72.5, "lat": -40.0, "height": 0.0},
  "noise": {"fdoa": 0.01, "seed": 31}
})";

TEST(ElementSetCoverage, TrialsDrawingTheModelFallInsideThePredictedEllipse) {
  const Scenario read = ParseScenario(kIssScenario, "iss.json", ScenarioUse::Simulation);
  ASSERT_EQ(read.stateErrors.size(), 3u);
  const Scenario s = Simulate(read);
  const PredictedError predicted = PredictError(s, *s.noise, *s.truth);
  const PredictedError measurementOnly = [&] {
    Scenario bare = s;
    bare.stateErrors.clear();
    return PredictError(bare, *s.noise, *s.truth);
  }();
  // The element set's error dominates the measurement noise here.
  EXPECT_GT(predicted.rms, 2.0 * measurementOnly.rms);
  EXPECT_EQ(predicted.sources,
            (std::vector<std::string>{"measurement", "ephemeris: element-set model (LEO)"}));
  // 4000 trials give the share to +-0.015 at about four binomial standard
  // deviations (sqrt(0.95 * 0.05 / 4000) = 0.0034).
  const unsigned threads = std::max(2u, std::thread::hardware_concurrency());
  const MonteCarloSummary summary =
      Summarise(RunTrials(s, *s.noise, WindowChoice{}, 4000, threads), predicted);
  EXPECT_NEAR(summary.inside95, 0.95, 0.015);
  EXPECT_EQ(summary.withoutFixNearTruth, 0u);
  EXPECT_NEAR(summary.rms / predicted.rms, 1.0, 0.06);
}

}  // namespace
}  // namespace tuka_tool

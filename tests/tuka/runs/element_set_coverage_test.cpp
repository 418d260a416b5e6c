// Ellipses of satellites given by element sets hold the element-set model's
// error: trials that draw the measurement noise and, per element set, one
// correlated error of its states fall inside the predicted 95 % ellipse at
// the stated share.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "error/predicted_error.h"
#include "io/format_text.h"
#include "model/simulate.h"
#include "runs/monte_carlo.h"
#include "runs/monte_carlo_report.h"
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
  EXPECT_TRUE(FirstOrderHolds(predicted));
  EXPECT_EQ(MonteCarloTable(s, WindowChoice{}, predicted, summary).find("unreliable"),
            std::string::npos);
}

// Two geostationary satellites from element sets: the model's errors
// stretch the ellipse over a thousand kilometres, where the lines bend away
// from their tangents. The ellipse says so, and the trials confirm that it
// would have held too few of them.
const char kGeostationaryScenario[] = R"({
  "at": "2026-12-22T10:15:30Z",
  "sat1": {"tle": ["1 91001U 26900A   26355.50000000  .00000000  00000+0  00000+0 0  9992",
                   "2 91001   0.0312  88.2000 0002210 265.3000  27.0428  1.00273559  1004"]},
  "sat2": {"tle": ["1 91002U 26900B   26355.50000000  .00000000  00000+0  00000+0 0  9993",
                   "2 91002   0.0455  79.9000 0001520 281.7000  21.4474  1.00273645  1000"]},
  "refStation": {"lon": 116.3, "lat": 39.9, "height": 50.0},
  "freqTarget": 3.9e9, "freqRef": 3.95e9,
  "truth": {"lon": 104.0, "lat": 22.0, "height": 0.0},
  "noise": {"tdoa": 1e-8, "fdoa": 1e-3, "seed": 5, "tdoaRef": 1e-8, "fdoaRef": 1e-3}
})";

TEST(ElementSetCoverage, AnEllipseBeyondTheLinearRegimeIsFlagged) {
  const Scenario s =
      Simulate(ParseScenario(kGeostationaryScenario, "geo.json", ScenarioUse::Simulation));
  const PredictedError predicted = PredictError(s, *s.noise, *s.truth);
  EXPECT_FALSE(FirstOrderHolds(predicted));
  // 1000 trials: a share of 0.95 would be seen above 0.93 (four binomial
  // deviations of 0.0069); the bent lines leave it far below.
  const unsigned threads = std::max(2u, std::thread::hardware_concurrency());
  const MonteCarloSummary summary =
      Summarise(RunTrials(s, *s.noise, WindowChoice{}, 1000, threads), predicted);
  EXPECT_LT(summary.inside95, 0.93);
  // The table says so as fix does, beside the ellipse it flags.
  const std::string table = MonteCarloTable(s, WindowChoice{}, predicted, summary);
  EXPECT_NE(table.find(Format("\n  predicted: first-order ellipse unreliable: the lines bend by "
                              "%.1f sigma",
                              predicted.bend_sigma)),
            std::string::npos)
      << table;
}

}  // namespace
}  // namespace tuka_tool

namespace tuka_tool {
namespace {

// Geostationary satellites from an ephemeris message (its covariance) and
// from station data (its model): errors of kilometres, within the linear
// regime, drawn by the trials as the ellipse predicts them.
TEST(ElementSetCoverage, MessageAndStationErrorsAreDrawnAsPredicted) {
  const std::string text = std::string(R"({"at": "2026-12-22T00:30:00Z",
    "sat1": {"oemFile": ")") +
                           TUKA_OEM_DIR + R"(/geo_eme2000_utc.oem"},
    "sat2": {"geostationary": {"epoch": "2026-12-22T00:00:00Z", "longitude": -28.0}},
    "refStation": {"lon": -30.0, "lat": 10.0, "height": 0.0},
    "freqTarget": 3.9e9, "freqRef": 3.95e9,
    "truth": {"lon": -25.0, "lat": 5.0, "height": 0.0},
    "noise": {"tdoa": 1e-8, "fdoa": 1e-3, "seed": 8, "tdoaRef": 1e-8, "fdoaRef": 1e-3}})";
  const Scenario s = Simulate(ParseScenario(text, "mixed.json", ScenarioUse::Simulation));
  const PredictedError predicted = PredictError(s, *s.noise, *s.truth);
  EXPECT_TRUE(FirstOrderHolds(predicted));
  EXPECT_EQ(predicted.sources, (std::vector<std::string>{"measurement", "ephemeris: OEM covariance",
                                                         "ephemeris: station-data model"}));
  // 4000 trials: +-0.015 is about four binomial deviations (0.0034).
  const unsigned threads = std::max(2u, std::thread::hardware_concurrency());
  const MonteCarloSummary summary =
      Summarise(RunTrials(s, *s.noise, WindowChoice{}, 4000, threads), predicted);
  EXPECT_NEAR(summary.inside95, 0.95, 0.015);
  EXPECT_NEAR(summary.rms / predicted.rms, 1.0, 0.06);
}

}  // namespace
}  // namespace tuka_tool

// Monte Carlo trials against the predicted error: for small noise the
// linearisation holds, so the share of trial fixes inside the predicted 95 %
// ellipse must be 0.95 within the binomial spread, for measurement and
// ephemeris noise alike. A wrong Jacobian, sensitivity or scale moves it.
#include "runs/monte_carlo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "error/predicted_error.h"
#include "model/simulate.h"
#include "runs/monte_carlo_summary.h"
#include "runs/nearest_rank_quantiles.h"
#include "scenario/tuka_scenarios.h"

namespace tuka_tool {
namespace {

struct CoverageCase {
  const char* name;
  bool twoSatellites;
  NoiseSettings noise;
};

// CTest shows the case's name, not its bytes.
void PrintTo(const CoverageCase& c, std::ostream* out) { *out << c.name; }

// 4000 trials give the share to +-0.015 at about four binomial standard
// deviations (sqrt(0.95 * 0.05 / 4000) = 0.0034).
constexpr std::uint64_t kTrials = 4000;

unsigned Threads() { return std::max(2u, std::thread::hardware_concurrency()); }

class Coverage : public testing::TestWithParam<CoverageCase> {};

TEST_P(Coverage, SmallNoiseFallsInsideThePredicted95PercentEllipse) {
  const CoverageCase& c = GetParam();
  const Scenario s =
      Simulate(c.twoSatellites ? AcrossTheAntimeridian() : LowSatelliteThreeEpochs());
  const PredictedError predicted = PredictError(s, c.noise, *s.truth);
  const MonteCarloSummary summary =
      Summarise(RunTrials(s, c.noise, WindowChoice{}, kTrials, Threads()), predicted);
  EXPECT_NEAR(summary.inside95, 0.95, 0.015);
  EXPECT_EQ(summary.withoutFixNearTruth, 0u);
  // The spread itself, not only its shape: the RMS error to a few percent.
  EXPECT_NEAR(summary.rms / predicted.rms, 1.0, 0.06);
}

INSTANTIATE_TEST_SUITE_P(
    MonteCarlo, Coverage,
    testing::Values(
        CoverageCase{"TwoSatellitesMeasurements", true, {2e-8, 1e-3, 11}},
        CoverageCase{
            "TwoSatellitesStationAndEphemerides", true, {1e-8, 5e-4, 12, 1e-8, 5e-4, 20.0, 2e-3}},
        CoverageCase{"OneSatelliteMeasurements", false, {0.0, 5e-3, 13}},
        CoverageCase{"OneSatelliteEphemerides", false, {0.0, 1e-3, 14, 0.0, 0.0, 2.0, 2e-3}}),
    [](const testing::TestParamInfo<CoverageCase>& info) { return info.param.name; });

TEST(MonteCarlo, TrialsDoNotDependOnTheNumberOfThreads) {
  const Scenario two = Simulate(AcrossTheAntimeridian());
  const NoiseSettings noise{2e-7, 0.01, 99, 1e-7, 0.005, 30.0, 0.01};
  const std::vector<TrialOutcome> alone = RunTrials(two, noise, WindowChoice{}, 48, 1);
  for (const unsigned threads : {2u, 7u, 64u}) {
    const std::vector<TrialOutcome> shared = RunTrials(two, noise, WindowChoice{}, 48, threads);
    ASSERT_EQ(shared.size(), alone.size());
    for (std::size_t i = 0; i < alone.size(); ++i) {
      EXPECT_EQ(shared[i].hasCandidate, alone[i].hasCandidate) << i;
      EXPECT_EQ(shared[i].east, alone[i].east) << threads << " threads, trial " << i;
      EXPECT_EQ(shared[i].north, alone[i].north) << threads << " threads, trial " << i;
    }
  }
  // Trials differ from one another, and the seed changes them.
  EXPECT_NE(alone[0].east, alone[1].east);
  NoiseSettings reseeded = noise;
  reseeded.seed = 100;
  EXPECT_NE(RunTrials(two, reseeded, WindowChoice{}, 1, 1)[0].east, alone[0].east);
}

}  // namespace
}  // namespace tuka_tool

namespace tuka_tool {
namespace {

// A run of any length keeps the quantiles in bounded memory: exact while
// the values fit, within one bin of the exact value after.
TEST(NearestRankQuantiles, ExactWhileTheValuesFitThenWithinOneBin) {
  const double limit = 70000.0;  // m
  for (const std::size_t count : {std::size_t{5}, NearestRankQuantiles::EXACT_VALUES,
                                  NearestRankQuantiles::EXACT_VALUES + 3}) {
    SCOPED_TRACE(count);
    NearestRankQuantiles quantiles(limit);
    std::vector<double> values;
    for (std::size_t i = 0; i < count; ++i) {
      // Spread over the range in a scrambled order, the limit itself included.
      const double v =
          limit * static_cast<double>((i * 7919) % count) / static_cast<double>(count - 1);
      values.push_back(v);
      quantiles.Add(v);
    }
    std::sort(values.begin(), values.end());
    for (const double share : {0.5, 0.95, 1.0}) {
      const double exact =
          values[static_cast<std::size_t>(std::ceil(share * static_cast<double>(count))) - 1];
      const double got = quantiles.NearestRank(share);
      if (count <= NearestRankQuantiles::EXACT_VALUES) {
        EXPECT_EQ(got, exact) << share;
      } else {
        EXPECT_GE(got, exact) << share;
        EXPECT_LE(got, exact + 1.0001 * limit / NearestRankQuantiles::BINS) << share;
      }
    }
    EXPECT_EQ(quantiles.Count(), count);
  }
}

}  // namespace
}  // namespace tuka_tool

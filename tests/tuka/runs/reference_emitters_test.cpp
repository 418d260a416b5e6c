// Correction by reference emitters: in worlds whose satellites are off by
// kilometres, reference emitters at known places measured through the same
// satellites at the same hours bring the unknown emitter's error down, and
// the corrected ellipse holds what it states when Monte Carlo draws both the
// measurements and the satellites' errors.
#include <gtest/gtest.h>

#include <cmath>

#include "campaign/campaign_fixtures.h"
#include "runs/campaign_monte_carlo.h"
#include "runs/campaign_trial_count.h"

namespace tuka_tool {
namespace {

TEST(ReferenceEmitters, BringTheErrorDownAndTheEllipseHolds) {
  const Campaign plain = WithReferences({});
  const Campaign corrected = WithReferences(
      {{98.0, 30.0, 0.0}, {112.0, 30.0, 0.0}, {100.0, 14.0, 0.0}, {110.0, 16.0, 0.0}});
  const CampaignTrialSummary before = RunCampaignTrials(plain, CampaignTestTrials(300), 4);
  // 1500 trials: the share's binomial standard error at 0.95 is 0.0056, so
  // the 0.015 band is 2.7 of them. (Measured: 30 km RMS without the
  // references, 4.7 km with them.)
  const std::uint64_t trials = CampaignTestTrials(1500);
  const CampaignTrialSummary after = RunCampaignTrials(corrected, trials, 4);
  const double rmsBefore = std::sqrt(before.missSquaredSum_m2 / before.solved);
  const double rmsAfter = std::sqrt(after.missSquaredSum_m2 / after.solved);
  EXPECT_GT(rmsBefore / rmsAfter, 5.0);
  ASSERT_EQ(after.solved, trials);
  EXPECT_NEAR(static_cast<double>(after.inside95) / after.solved, 0.95, CampaignTestBand(0.015));
}

}  // namespace
}  // namespace tuka_tool

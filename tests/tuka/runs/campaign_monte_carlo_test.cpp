// Campaign Monte Carlo: the fused ellipse holds what it states when the
// satellites' errors are drawn once per ephemeris, correlated over the hours,
// and when pairs share one satellite's channel.
#include "runs/campaign_monte_carlo.h"

#include <gtest/gtest.h>

#include "campaign/campaign_fixtures.h"
#include "runs/campaign_trial_count.h"

namespace tuka_tool {
namespace {

TEST(EphemerisError, EllipseHoldsWithErrorsDrawnOncePerEphemeris) {
  // Six hourly sets on two element sets whose errors are correlated over 4 h.
  Campaign c = GeoDrift();
  for (MeasurementSet& set : c.sets) {
    set.pair.sat1Error = ElementSetError(set.pair.sat1, "sat A", 4 * 3600.0);
    set.pair.sat2Error = ElementSetError(set.pair.sat2, "sat B", 4 * 3600.0);
  }
  // 2000 trials: the share's binomial standard error at 0.95 is
  // sqrt(0.95 * 0.05 / 2000) = 0.0049, so the 0.015 band is three of them.
  const std::uint64_t trials = CampaignTestTrials(2000);
  const CampaignTrialSummary s = RunCampaignTrials(c, trials, 4);
  ASSERT_EQ(s.solved, trials);
  EXPECT_NEAR(static_cast<double>(s.inside95) / s.solved, 0.95, CampaignTestBand(0.015));
}

TEST(CorrelatedPairs, EllipseHoldsWithTheCommonChannelDrawnOnce) {
  // Three pairs on one common satellite; the same 2000-trial band as above.
  const std::uint64_t trials = CampaignTestTrials(2000);
  const CampaignTrialSummary s = RunCampaignTrials(ThreePairsOnOneSatellite(), trials, 4);
  ASSERT_EQ(s.solved, trials);
  EXPECT_NEAR(static_cast<double>(s.inside95) / s.solved, 0.95, CampaignTestBand(0.015));
}

}  // namespace
}  // namespace tuka_tool

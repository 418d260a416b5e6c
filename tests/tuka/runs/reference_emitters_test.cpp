// Correction by reference emitters: in worlds whose satellites are off by
// kilometres, reference emitters at known places measured through the same
// satellites at the same hours bring the unknown emitter's error down, and
// the corrected ellipse holds what it states when Monte Carlo draws both the
// measurements and the satellites' errors.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "campaign/campaign_fixtures.h"
#include "campaign/parse_campaign.h"
#include "io/read_text_file.h"
#include "runs/campaign_monte_carlo.h"
#include "runs/campaign_trials.h"

namespace tuka_tool {
namespace {

// The references bring the RMS miss down at least 5 times (3 with a
// twentieth of the trials), and the corrected ellipse holds 0.95.
void ExpectCorrectionHolds(const Campaign& plain, const Campaign& corrected) {
  const CampaignTrialSummary before = RunCampaignTrials(plain, Trials(300), 4);
  const std::uint64_t n = Trials(2000);
  const CampaignTrialSummary after = RunCampaignTrials(corrected, n, 4);
  const double rmsBefore = std::sqrt(before.missSquaredSum_m2 / before.solved);
  const double rmsAfter = std::sqrt(after.missSquaredSum_m2 / after.solved);
  EXPECT_GT(rmsBefore / rmsAfter, TUKA_TRIALS_DIVISOR == 1 ? 5.0 : 3.0);
  ASSERT_EQ(after.solved, n);
  EXPECT_NEAR(static_cast<double>(after.inside95) / after.solved, 0.95, CoverageBand(n));
}

TEST(ReferenceEmitters, BringTheErrorDownAndTheEllipseHolds) {
  const Campaign plain = WithReferences({});
  const Campaign corrected = WithReferences(
      {{98.0, 30.0, 0.0}, {112.0, 30.0, 0.0}, {100.0, 14.0, 0.0}, {110.0, 16.0, 0.0}});
  // 2000 trials: the 0.015 band is three binomial standard errors (0.0049)
  // about 0.95. (Measured: 30 km RMS without the references, 4.7 km with
  // them.) The ratio of two RMS distances from 300 and 2000 trials is known
  // to some 5 %; with a 20th of the trials, to some 20 %.
  ExpectCorrectionHolds(plain, corrected);
}

// The example file: each satellite's state vectors name one ephemeris (3 km
// along-track, held over the day), four references in every hour. The
// references learn each satellite's one error from all six hours.
TEST(ReferenceEmitters, CorrectStateVectorsNamingOneEphemeris) {
  const std::string path = std::string(TUKA_CAMPAIGNS_DIR) + "/geo_references.json";
  const Campaign corrected = ParseCampaign(ReadTextFile(path), path, CampaignUse::Simulation);
  ASSERT_EQ(corrected.references.size(), 4u);
  Campaign plain = corrected;
  plain.references.clear();
  plain.sets.clear();
  for (const MeasurementSet& set : corrected.sets) {
    if (set.reference < 0) plain.sets.push_back(set);
  }
  // Bands as above. (Measured: 36 km RMS without the references, 4.7 km
  // with them.)
  ExpectCorrectionHolds(plain, corrected);
}

}  // namespace
}  // namespace tuka_tool

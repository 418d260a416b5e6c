// Correction by reference emitters: the fusion's estimate of how far each
// satellite state is off holds the true offset within its covariance, and
// says how many directions of the satellites' errors the rows observe.
#include <gtest/gtest.h>

#include <cmath>

#include "campaign/campaign_fixtures.h"
#include "campaign/campaign_json.h"
#include "campaign/dense_matrix.h"
#include "campaign/fuse_campaign.h"
#include "campaign/simulate_campaign.h"
#include "io/input_error.h"

namespace tuka_tool {
namespace {

const std::vector<GeoPoint> FOUR = {
    {98.0, 30.0, 0.0}, {112.0, 30.0, 0.0}, {100.0, 14.0, 0.0}, {110.0, 16.0, 0.0}};

TEST(ReferenceEmitters, CorrectionsHoldTheTrueOffsets) {
  const Campaign truth = WithReferences(FOUR);
  const Campaign measured = SimulateCampaign(truth);  // states off by kilometres
  const CampaignFusion f = FuseCampaign(measured, {}, "c");
  ASSERT_EQ(f.fix.corrections.size(), 12u);  // two satellites in six hours
  for (const SatelliteCorrection& k : f.fix.corrections) {
    // The state it corrects: find it among the given states of the sets.
    const SatState given = f.problem.sources[k.source].state;
    const SatState* before = nullptr;
    for (std::size_t i = 0; i < measured.sets.size(); ++i) {
      if (measured.sets[i].pair.sat1.x == given.x) before = &truth.sets[i].pair.sat1;
      if (measured.sets[i].pair.sat2.x == given.x) before = &truth.sets[i].pair.sat2;
    }
    ASSERT_NE(before, nullptr);
    const double error[3] = {given.x + k.offset[0] - before->x, given.y + k.offset[1] - before->y,
                             given.z + k.offset[2] - before->z};
    // Squared Mahalanobis distance of the position's residual error, against
    // the chi-square of 3 degrees of freedom at 1 - 1e-4 (21.1): one miss in
    // ten thousand states.
    SquareMatrix c = ZeroMatrix(3);
    for (int a = 0; a < 3; ++a) {
      for (int b = 0; b < 3; ++b) c(a, b) = k.covariance[a * 6 + b];
    }
    const std::vector<double> solved = SymmetricSolve(c, {error[0], error[1], error[2]});
    ASSERT_EQ(solved.size(), 3u);
    const double d2 = error[0] * solved[0] + error[1] * solved[1] + error[2] * solved[2];
    EXPECT_LT(d2, 21.1);
    // Known better than before (what the differences see of the two
    // satellites, not their common motion, which no difference observes).
    double trace = 0.0, prior = 0.0;
    for (int a = 0; a < 3; ++a) {
      trace += c(a, a);
      prior += k.priorSigma[a] * k.priorSigma[a];
    }
    EXPECT_LT(trace, 0.7 * prior);
  }
}

TEST(ReferenceEmitters, ReadBackAsWrittenAndRefuseWhatNamesNoUnknown) {
  const Campaign c = SimulateCampaign(WithReferences(FOUR));
  const std::string written = CampaignJson(c);
  const Campaign back = ParseCampaign(written, "back.json", CampaignUse::Measured);
  ASSERT_EQ(back.references.size(), 4u);
  EXPECT_EQ(back.references[2].position.lat, FOUR[2].lat);
  ASSERT_EQ(back.sets.size(), c.sets.size());
  for (std::size_t i = 0; i < c.sets.size(); ++i)
    EXPECT_EQ(back.sets[i].reference, c.sets[i].reference);
  Campaign onlyReferences = c;
  onlyReferences.sets.erase(onlyReferences.sets.begin(), onlyReferences.sets.begin() + 6);
  EXPECT_THROW(FuseCampaign(onlyReferences, {}, "c"), InputError);
  std::string bad = written;
  const std::string from = "\"emitter\": \"ref 2\"";
  bad.replace(bad.find(from), from.size(), "\"emitter\": \"ref 9\"");
  try {
    ParseCampaign(bad, "bad.json", CampaignUse::Measured);
    ADD_FAILURE() << "accepted";
  } catch (const InputError& e) {
    EXPECT_NE(
        std::string(e.what()).find("field \"sets[12].emitter\": \"ref 9\" is no reference emitter"),
        std::string::npos)
        << e.what();
  }
}

TEST(ReferenceEmitters, SayHowManyDirectionsOfTheSatellitesErrorTheyObserve) {
  struct Case {
    const char* what;
    Campaign campaign;
    int atLeast, atMost;  // observed directions
  };
  Campaign one = WithReferences({FOUR[0]});
  one.sets.resize(7);  // the reference in the first hour only
  one.sets[6].pair.fdoa.reset();
  Campaign faint = WithReferences({FOUR[0]});
  for (std::size_t k = 6; k < faint.sets.size(); ++k) {
    faint.sets[k].pair.tdoa->sigma *= 1e5;  // measured too coarsely to tell anything
    faint.sets[k].pair.fdoa->sigma *= 1e5;
  }
  const Case cases[] = {
      {"one reference measured too coarsely", faint, 0, 0},
      {"four references every hour", WithReferences(FOUR), 12, 144},
      {"one time difference of one reference", one, 0, 1},
  };
  for (const Case& c : cases) {
    const CampaignFusion f = FuseCampaign(SimulateCampaign(c.campaign), {}, "c");
    EXPECT_GE(f.fix.observedDirections, c.atLeast) << c.what;
    EXPECT_LE(f.fix.observedDirections, c.atMost) << c.what;
    EXPECT_GT(f.fix.correctionDirections, 0) << c.what;
  }
  // Without references nothing is corrected.
  const CampaignFusion plain = FuseCampaign(SimulateCampaign(WithReferences({})), {}, "c");
  EXPECT_TRUE(plain.fix.corrections.empty());
  EXPECT_EQ(plain.fix.correctionDirections, 0);
}

}  // namespace
}  // namespace tuka_tool

// The fused fit: the truth back from exact measurements at the emitter's
// height, the weights and correlations, the carrier offset, outliers, and
// the chi-square's tail.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "campaign/chi_square.h"
#include "campaign/fuse_campaign.h"
#include "campaign/parse_campaign.h"
#include "campaign/row_covariance.h"
#include "campaign/scenario_campaign.h"
#include "campaign/simulate_campaign.h"
#include "fix/run_fix.h"
#include "geodetic_conversion.h"
#include "io/input_error.h"
#include "io/read_text_file.h"
#include "model/geodesic_distance.h"
#include "model/simulate.h"
#include "scenario/parse_scenario.h"

namespace tuka_tool {
namespace {

// Checks the campaign fusion end to end: example campaigns are read, measurements simulated from
// their known truth, sometimes altered, then fused, and the fix, ellipse and outliers are compared
// with what the truth or a statistical law predicts. Resetting the noise seed before simulating
// makes measurements exact, so tight bounds hold; tests about outliers and the mirror keep the
// file's seed. The last test checks the chi-square tail by itself.
Campaign Example(const char* stem) {
  const std::string path = std::string(TUKA_CAMPAIGNS_DIR) + "/" + stem + ".json";
  return ParseCampaign(ReadTextFile(path), path, CampaignUse::Simulation);
}

// Product of the semi-axes, without the factor pi: the tests use it only in ratios, where pi
// cancels.
double Area(const CampaignFusion& f) { return f.error.sigma.semiMajor * f.error.sigma.semiMinor; }

TEST(Fusion, ExactMeasurementsGiveTheTruthAtItsHeight) {
  for (const char* stem : {"geo_drift", "mixed", "leo_passes"}) {
    Campaign exact = Example(stem);
    exact.noiseSeed.reset();
    const Campaign measured = SimulateCampaign(exact);
    const CampaignFusion f = FuseCampaign(measured, {}, stem);
    EXPECT_LT(GeodesicDistance(f.fix.position, *exact.truth), 1.0) << stem;
    // Exact equality holds because the fit takes the height as given and solves only for the
    // horizontal position.
    EXPECT_EQ(f.fix.position.height, exact.height) << stem;
    EXPECT_LT(f.fix.chiSquare, 1e-6) << stem;
    EXPECT_TRUE(f.outliers.empty()) << stem;
    // At the wrong height the same measurements put the emitter elsewhere.
    Campaign low = measured;
    // Only the assumed height changes; the measurements stay those simulated at the true height.
    // An example already at height 0 would merely repeat the first fit, so it is skipped.
    low.height = 0.0;
    if (exact.height != 0.0) {
      const CampaignFusion atZero = FuseCampaign(low, {}, stem);
      EXPECT_GT(GeodesicDistance(atZero.fix.position, *exact.truth), 100.0) << stem;
    }
  }
}

TEST(Fusion, FixAtHeightMovesTheExportsCandidateOntoTheTruth) {
  const std::string path = std::string(TUKA_SCENARIOS_DIR) + "/two_satellites.json";
  Scenario s = ReadScenario(path, ScenarioUse::Simulation);
  // The height must be raised before simulating, so that the measurements belong to an emitter at
  // 1200 m while the plain fix still looks for it on the ellipsoid.
  s.truth->height = 1200.0;
  const Scenario measured = Simulate(s);
  const GeoPoint onEllipsoid = RunFix(measured).result.fix1;
  // 613 m along the ellipsoid for this pair: the lines at height 0 cross elsewhere.
  EXPECT_GT(GeodesicDistance(onEllipsoid, *s.truth), 300.0);
  EXPECT_LT(GeodesicDistance(RefineAtHeight(measured, onEllipsoid, 1200.0), *s.truth), 1.0);
}

TEST(Fusion, RepeatedSetsShrinkTheEllipseUnlessTheyShareTheirErrors) {
  Campaign one = Example("geo_drift");
  one.sets.resize(1);
  one.sets[0].deviations = {};
  one.noiseSeed.reset();
  // Copied after the deviations and the seed are cleared, so the two campaigns differ only in the
  // number of sets.
  Campaign four = one;
  for (int k = 0; k < 3; ++k) four.sets.push_back(one.sets[0]);
  const double single = Area(FuseCampaign(SimulateCampaign(one), {}, "one"));
  // Independent measurement errors: the area falls as 1/N.
  EXPECT_NEAR(Area(FuseCampaign(SimulateCampaign(four), {}, "four")) / single, 0.25, 1e-3);
  // The same ephemeris error in every copy does not average out.
  for (MeasurementSet& set : one.sets) set.deviations = {5000.0, 0.0, 0.0};
  for (MeasurementSet& set : four.sets) set.deviations = {5000.0, 0.0, 0.0};
  const double sharedOne = Area(FuseCampaign(SimulateCampaign(one), {}, "one"));
  const double sharedFour = Area(FuseCampaign(SimulateCampaign(four), {}, "four"));
  EXPECT_GT(sharedFour / sharedOne, 0.4);  // 0.25 were they independent
  const FusionProblem p = BuildFusionProblem(SimulateCampaign(four));
  EXPECT_EQ(p.sources.size(), 3u);  // sat1, sat2 and the station, shared by all four
  const SquareMatrix sigma = RowCovariance(p, tuka::GeodeticToEcef(*four.truth));
  // Rows alternate time and frequency, so rows 0 and 2 are the time differences of the first two
  // sets. The bound asks for a correlation above 0.5 between them.
  EXPECT_GT(std::fabs(sigma(0, 2)), 0.5 * std::sqrt(sigma(0, 0) * sigma(2, 2)));
}

TEST(Fusion, CarrierOffsetOfEpochsIsEstimatedNotAssumed) {
  Campaign c = Example("leo_passes");
  c.noiseSeed.reset();
  const Campaign measured = SimulateCampaign(c);
  Campaign offset = measured;
  // Only the first set is shifted, so its own bias must take up the whole 1234.5 while the
  // position stays put.
  for (Epoch& e : offset.sets[0].epochs.epochs) e.doppler += 1234.5;
  const CampaignFusion a = FuseCampaign(measured, {}, "a");
  const CampaignFusion b = FuseCampaign(offset, {}, "b");
  EXPECT_LT(GeodesicDistance(a.fix.position, b.fix.position), 0.01);
  EXPECT_NEAR(b.fix.biases[0] - a.fix.biases[0], 1234.5, 1e-6);
  EXPECT_EQ(a.fix.degrees, 12 - 2 - 2);  // every epoch once, two positions, two offsets
}

TEST(Fusion, OutlierIsFlaggedAndDroppedOnRequest) {
  Campaign c = Example("geo_drift");
  const Campaign measured = SimulateCampaign(c);
  Campaign spoiled = measured;
  // Added after simulation, on top of the noise, so this one row disagrees with the other eleven.
  spoiled.sets[2].pair.fdoa->target += 12.0 * spoiled.sets[2].pair.fdoa->sigma;
  const CampaignFusion kept = FuseCampaign(spoiled, {}, "spoiled");
  // sets[2] fdoa, the sixth row, stands out; a neighbour may be pulled past 3 too.
  ASSERT_FALSE(kept.outliers.empty());
  EXPECT_NE(std::find(kept.outliers.begin(), kept.outliers.end(), 5), kept.outliers.end());
  const CampaignFusion dropped = FuseCampaign(spoiled, {3.0, true, true}, "spoiled");
  // Only the spoiled row goes: the honest neighbour it dragged past the
  // threshold fits once it is gone.
  EXPECT_EQ(dropped.dropped, std::vector<int>{5});
  EXPECT_TRUE(dropped.outliers.empty());
  // Six sets of two rows give 12; one is dropped.
  EXPECT_EQ(dropped.problem.rows.size(), 11u);
  EXPECT_LT(dropped.fix.chiSquare, kept.fix.chiSquare - 50.0);
  EXPECT_LT(GeodesicDistance(dropped.fix.position, *c.truth),
            GeodesicDistance(kept.fix.position, *c.truth));
}

TEST(Fusion, DroppingOutliersGivesUpAloudWhenTheyAreNoExceptions) {
  const Campaign measured = SimulateCampaign(Example("geo_drift"));
  struct Case {
    const char* what;
    int sets;               // kept of the six
    std::vector<int> rows;  // spoiled by 40 sigma each, alternating in sign
    const char* reason;
  } cases[] = {
      {"most rows spoiled", 6, {0, 1, 3, 4, 6, 7, 9}, "cannot all be exceptions"},
      {"no degree left", 2, {1, 2}, "no degree of freedom left"},
  };
  // Seven of twelve rows are too many to call exceptions. Two sets give four rows for two position
  // unknowns, so dropping both spoiled rows leaves 2 - 2 = 0 degrees.
  for (const Case& c : cases) {
    Campaign spoiled = measured;
    spoiled.sets.resize(c.sets);
    for (std::size_t k = 0; k < c.rows.size(); ++k) {
      // Row r belongs to set r / 2, even rows being time and odd ones frequency: row 9 is the
      // frequency difference of sets[4]. Rows listed must stay below twice the sets kept.
      MeasurementSet& set = spoiled.sets[c.rows[k] / 2];
      CalibratedDifference& d = c.rows[k] % 2 == 0 ? *set.pair.tdoa : *set.pair.fdoa;
      // The sign follows the position in the list, not the row number: for {1, 2}, row 1 gets +40
      // sigma and row 2 gets -40.
      d.target += (k % 2 == 0 ? 40.0 : -40.0) * d.sigma;
    }
    try {
      FuseCampaign(spoiled, {3.0, true, true}, "s.json");
      ADD_FAILURE() << c.what << ": a fix";
    } catch (const InputError& e) {
      const std::string message = e.what();
      // rfind from position 0 can match only at the start, so this tests a prefix.
      EXPECT_EQ(message.rfind("s.json: --drop-outliers gave up after dropping", 0), 0u) << message;
      EXPECT_NE(message.find(c.reason), std::string::npos) << c.what << ": " << message;
    }
  }
}

TEST(Fusion, MirrorOfOnePassIsWeighedAgainstTheFix) {
  Campaign c = Example("mixed");
  const CampaignFusion f = FuseCampaign(SimulateCampaign(c), {}, "mixed");
  ASSERT_TRUE(f.mirror);
  EXPECT_TRUE(f.mirrorRejected);
  EXPECT_GT(f.deltaChiSquare, MIRROR_REJECTION_DELTA_CHI_SQUARE);
  EXPECT_LT(GeodesicDistance(f.fix.position, *c.truth), 1000.0);
}

TEST(ChiSquare, UpperTailMatchesTables) {
  const struct {
    double chi;
    int degrees;
    double p;
  } cases[] = {{3.841458820694124, 1, 0.05},   {5.991464547107979, 2, 0.05},
               {18.307038053275146, 10, 0.05}, {10.0, 10, 0.44049328506521},
               {0.5, 3, 0.91889011555068},     {124.34211340400407, 100, 0.05}};
  for (const auto& c : cases) {
    // The ratio makes the tolerance relative, as strict for small tails as for large ones. For 10
    // with 10 degrees the tail is exp(-5) times the sum of 5^k/k! for k = 0 to 4, 0.0067379 *
    // 65.375 = 0.4405.
    EXPECT_NEAR(ChiSquarePValue(c.chi, c.degrees) / c.p, 1.0, 1e-4) << c.chi << " " << c.degrees;
  }
  EXPECT_EQ(ChiSquarePValue(0.0, 4), 1.0);
  // NaN equals nothing, itself included, so the undefined case of no degrees needs isnan.
  EXPECT_TRUE(std::isnan(ChiSquarePValue(1.0, 0)));
}

}  // namespace
}  // namespace tuka_tool

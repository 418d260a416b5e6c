// Several pairs against one common satellite at one instant: the fused
// ellipse is the first-order covariance of differences correlated through
// the common channel, computed here from the library's models alone; the
// file's pairs read back as they were written.
#include <gtest/gtest.h>

#include <cmath>

#include "campaign/campaign_fixtures.h"
#include "campaign/campaign_json.h"
#include "campaign/dense_matrix.h"
#include "campaign/fuse_campaign.h"
#include "campaign/simulate_campaign.h"
#include "geodetic_conversion.h"
#include "io/input_error.h"
#include "measurement_models.h"

namespace tuka_tool {
namespace {

// (J^T Sigma^-1 J)^-1 of the east and north offsets at the truth, rows the
// calibrated differences, their covariance `shared` of the variance between
// differences of one kind (0: independent).
EastNorthCovariance FirstOrder(const Campaign& c, double sharedShare) {
  std::vector<std::array<double, 2>> j;
  std::vector<double> variance;
  std::vector<int> kind;
  const double c0 = tuka::LIGHT_SPEED;
  for (const MeasurementSet& set : c.sets) {
    const PairSet& p = set.pair;
    const tuka::EcefPoint a = tuka::PositionOf(p.sat1), b = tuka::PositionOf(p.sat2);
    auto at = [&](double e, double n) {
      return tuka::GeodeticToEcef(MovedBy(*c.truth, e, n, c.height));
    };
    const double step = 10.0;
    std::array<double, 2> time{}, frequency{};
    for (int axis = 0; axis < 2; ++axis) {
      const tuka::EcefPoint up = at(axis == 0 ? step : 0, axis == 1 ? step : 0);
      const tuka::EcefPoint down = at(axis == 0 ? -step : 0, axis == 1 ? -step : 0);
      time[axis] =
          (tuka::RangeDifference(up, a, b) - tuka::RangeDifference(down, a, b)) / (2 * step);
      frequency[axis] = (tuka::DopplerDifference(up, p.sat1, p.sat2, p.freqTarget) -
                         tuka::DopplerDifference(down, p.sat1, p.sat2, p.freqTarget)) /
                        (2 * step);
    }
    j.push_back(time);
    variance.push_back(c0 * c0 *
                       (p.tdoa->sigma * p.tdoa->sigma + p.tdoa->sigmaRef * p.tdoa->sigmaRef));
    kind.push_back(0);
    j.push_back(frequency);
    variance.push_back(p.fdoa->sigma * p.fdoa->sigma + p.fdoa->sigmaRef * p.fdoa->sigmaRef);
    kind.push_back(1);
  }
  const int n = static_cast<int>(j.size());
  SquareMatrix sigma = ZeroMatrix(n);
  for (int r = 0; r < n; ++r) {
    for (int s = 0; s < n; ++s) {
      if (r == s) sigma(r, s) = variance[r];
      if (r != s && kind[r] == kind[s]) sigma(r, s) = sharedShare * variance[r];
    }
  }
  const SquareMatrix inverse = SymmetricInverse(sigma);
  SquareMatrix normal = ZeroMatrix(2);
  for (int a = 0; a < 2; ++a) {
    for (int b = 0; b < 2; ++b) {
      for (int r = 0; r < n; ++r) {
        for (int s = 0; s < n; ++s) normal(a, b) += j[r][a] * inverse(r, s) * j[s][b];
      }
    }
  }
  const SquareMatrix cov = SymmetricInverse(normal);
  return {cov(0, 0), cov(0, 1), cov(1, 1)};
}

TEST(CorrelatedPairs, EllipseIsTheCorrelatedFirstOrderCovariance) {
  Campaign c = ThreePairsOnOneSatellite();
  c.noiseSeed.reset();
  ASSERT_EQ(c.sets.size(), 3u);
  const CampaignFusion f = FuseCampaign(SimulateCampaign(c), {}, "three_pairs.json");
  // Equal noise in every channel: differences sharing one correlate by 1/2.
  const EastNorthCovariance expected = FirstOrder(c, 0.5);
  EXPECT_NEAR(f.fix.plane.ee / expected.ee, 1.0, 0.03);
  EXPECT_NEAR(f.fix.plane.nn / expected.nn, 1.0, 0.03);
  EXPECT_NEAR(f.fix.plane.en, expected.en, 0.03 * std::sqrt(expected.ee * expected.nn));
  // Taken as independent, the ellipse would be another one.
  const EastNorthCovariance independent = FirstOrder(c, 0.0);
  EXPECT_GT(std::fabs(independent.ee * independent.nn / (expected.ee * expected.nn) - 1.0), 0.1);
}

TEST(CorrelatedPairs, OneReferenceMeasurementForManySetsDoesNotAverageOut) {
  // N captures of the emitter calibrated by one capture of the station: the
  // station's error is one for all. The law: one set whose own deviations
  // are 1/sqrt(N) of its own, the station's as they are.
  auto area = [](int n, double scale, bool shared) {
    Campaign c = GeoDrift();
    c.noiseSeed.reset();
    c.sets.resize(1);
    MeasurementSet& set = c.sets[0];
    set.deviations = {};
    set.pair.tdoa->sigma *= scale;
    set.pair.fdoa->sigma *= scale;
    if (shared) {
      set.pair.tdoa->refId = "station tdoa";
      set.pair.fdoa->refId = "station fdoa";
    }
    const MeasurementSet one = set;
    for (int k = 1; k < n; ++k) c.sets.push_back(one);
    const CampaignFusion f = FuseCampaign(SimulateCampaign(c), {}, "c");
    return f.error.sigma.semiMajor * f.error.sigma.semiMinor;
  };
  for (int n : {4, 40}) {
    EXPECT_NEAR(area(n, 1.0, true) / area(1, 1.0 / std::sqrt(n), false), 1.0, 1e-3) << n;
    EXPECT_NEAR(area(n, 1.0, false) / area(1, 1.0, false), 1.0 / n, 1e-3) << n;
  }
}

TEST(CorrelatedPairs, PairsReadBackAndRefuseACommonPartBeyondTheirOwn) {
  const Campaign c = SimulateCampaign(ThreePairsOnOneSatellite());
  const std::string written = CampaignJson(c);
  const Campaign back = ParseCampaign(written, "back.json", CampaignUse::Measured);
  ASSERT_EQ(back.sets.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(back.sets[k].name, c.sets[k].name);
    EXPECT_EQ(back.sets[k].pair.channelGroup, 0);
    EXPECT_EQ(back.sets[k].pair.tdoa->target, c.sets[k].pair.tdoa->target);
    EXPECT_EQ(back.sets[k].pair.common.fdoaSigma, c.sets[k].pair.common.fdoaSigma);
  }
  std::string bad = written;
  const std::string from = "\"common\": {\n        \"tdoa\": {\n          \"sigma\": ";
  const std::size_t at = bad.find(from);
  ASSERT_NE(at, std::string::npos) << written;
  bad.insert(at + from.size(), "1");  // 1.4e-7 becomes 11.4e-7, beyond 2e-7
  try {
    ParseCampaign(bad, "bad.json", CampaignUse::Measured);
    ADD_FAILURE() << "accepted";
  } catch (const InputError& e) {
    EXPECT_NE(std::string(e.what()).find("field \"sets[0].common.tdoa.sigma\": exceeds"),
              std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace tuka_tool

// The structured weights against the dense covariance they factor: the same
// chi-square, row variances and emitter covariance, whether the sets' errors
// stay in their blocks, join sets into one block, or are global draws (a
// station every set uses, an ephemeris chained over the sets' instants).
#include "campaign/row_weights.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "campaign/parse_campaign.h"
#include "campaign/row_covariance.h"
#include "campaign/simulate_campaign.h"
#include "geodetic_conversion.h"
#include "io/read_text_file.h"
#include "io/utc_instant.h"

namespace tuka_tool {
namespace {

Campaign GeoDrift() {
  const std::string path = std::string(TUKA_CAMPAIGNS_DIR) + "/geo_drift.json";
  Campaign c = ParseCampaign(ReadTextFile(path), path, CampaignUse::Simulation);
  c.noiseSeed.reset();
  return c;
}

// An element set's error: 2 km along-track, 200 m radial and cross-track,
// 0.2 m/s along-track, correlated over `tau_s`.
StateError EphemerisError(const std::string& source, double tau_s) {
  StateError e;
  e.covariance[0] = 200.0 * 200.0;
  e.covariance[7] = 2000.0 * 2000.0;
  e.covariance[14] = 200.0 * 200.0;
  e.covariance[4 * 6 + 4] = 0.2 * 0.2;
  e.covariance[1 * 6 + 3] = e.covariance[3 * 6 + 1] = 0.5 * 2000.0 * 0.01;
  e.covariance[21] = 0.01 * 0.01;
  e.covariance[35] = 0.01 * 0.01;
  e.source = source;
  e.correlationTime_s = tau_s;
  return e;
}

// `copies` of the example's six sets, `shift_s` apart (distinct states).
Campaign Repeated(int copies, double shift_s) {
  Campaign six = GeoDrift();
  Campaign c = six;
  c.sets.clear();
  for (int k = 0; k < copies; ++k) {
    for (MeasurementSet set : six.sets) {
      set.pair.sat1.x += k;
      set.pair.sat2.x += k;
      const UtcInstant t = *ParseUtcInstant(set.instant);
      set.instant = FormatUtcInstant(AddSeconds(t, k * shift_s));
      c.sets.push_back(set);
    }
  }
  return c;
}

TEST(RowWeights, EqualTheDenseCovarianceTheyFactor) {
  struct Case {
    const char* name;
    Campaign campaign;
    int draws;  // global
  };
  std::vector<Case> cases;
  cases.push_back({"own errors in their blocks", GeoDrift(), 0});
  {
    Campaign c = GeoDrift();
    for (int k = 0; k < 3; ++k) c.sets.push_back(c.sets[k]);  // shared states join blocks
    cases.push_back({"shared states join sets", c, 0});
  }
  {
    Campaign c = Repeated(12, 60.0);  // 72 sets, one station with an error: global draws
    for (MeasurementSet& set : c.sets) set.deviations.station = 30.0;
    cases.push_back({"a station of every set", c, 3});
  }
  for (int copies : {3, 40}) {
    // One reference measurement for every copy: in one block, or (80 rows)
    // a global draw.
    Campaign c = GeoDrift();
    c.sets.resize(1);
    c.sets[0].pair.tdoa->refId = "cal tdoa";
    c.sets[0].pair.fdoa->refId = "cal fdoa";
    for (int k = 1; k < copies; ++k) c.sets.push_back(c.sets[0]);
    cases.push_back({copies == 3 ? "a reference for a few sets" : "a reference for many sets", c,
                     copies == 3 ? 0 : 2 + 2 * 6});
  }
  for (double tau : {std::numeric_limits<double>::infinity(), 7200.0}) {
    Campaign c = Repeated(3, 1800.0);
    for (MeasurementSet& set : c.sets) {
      set.pair.sat1Error = EphemerisError("sat A", tau);
      set.pair.sat2Error = EphemerisError("sat B", tau);
    }
    // Chained: one draw of six per distinct instant (13 half hours) and satellite.
    cases.push_back({std::isfinite(tau) ? "ephemerides chained" : "ephemerides fixed", c,
                     std::isfinite(tau) ? 2 * 13 * 6 : 2 * 6});
  }
  {
    const std::string path = std::string(TUKA_CAMPAIGNS_DIR) + "/leo_passes.json";
    const Campaign leo = ParseCampaign(ReadTextFile(path), path, CampaignUse::Simulation);
    Campaign c = leo;
    for (Epoch& e : c.sets[0].epochs.epochs) e.stateError = EphemerisError("leo", 600.0);
    for (Epoch& e : c.sets[1].epochs.epochs) e.stateError = EphemerisError("leo", 600.0);
    cases.push_back({"epochs with their carrier offsets", c, 2 * 6});
  }
  std::mt19937_64 random(7);
  std::normal_distribution<double> normal;
  for (const Case& k : cases) {
    const Campaign measured = SimulateCampaign(k.campaign);
    const FusionProblem problem = BuildFusionProblem(measured);
    const tuka::EcefPoint p = tuka::GeodeticToEcef(*k.campaign.truth);
    const WeightLayout layout = LayOutWeights(problem);
    ASSERT_TRUE(layout.refusal.empty()) << k.name;
    EXPECT_EQ(layout.draws, k.draws) << k.name;
    const RowWeights weights = WeighRows(problem, layout, p);
    ASSERT_TRUE(weights.ok) << k.name;
    SquareMatrix dense = RowCovariance(problem, p);
    const int n = dense.n;
    std::vector<double> r(n), columns[2] = {std::vector<double>(n), std::vector<double>(n)};
    for (int i = 0; i < n; ++i) {
      r[i] = normal(random) * std::sqrt(dense(i, i));
      for (auto& c : columns) c[i] = normal(random) * std::sqrt(dense(i, i)) * 1e-3;
    }
    const WeightedCovariance described = DescribeWeighted(problem, layout, weights, columns);
    ASSERT_TRUE(described.ok) << k.name;
    for (int i = 0; i < n; ++i) {
      EXPECT_NEAR(described.rowVariance[i] / dense(i, i), 1.0, 1e-9) << k.name << " row " << i;
    }
    // Dense: chi-square and (J^T Sigma^-1 J)^-1 with J the two columns and
    // the carrier offsets' indicators.
    const SquareMatrix inverse = SymmetricInverse(dense);
    ASSERT_EQ(inverse.n, n) << k.name;
    double chi = 0.0;
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) chi += r[i] * inverse(i, j) * r[j];
    }
    EXPECT_NEAR(WeightedSquares(layout, weights, r) / chi, 1.0, 1e-8) << k.name;
    const int unknowns = 2 + problem.biasCount;
    std::vector<std::vector<double>> j(unknowns, std::vector<double>(n, 0.0));
    j[0] = columns[0];
    j[1] = columns[1];
    for (int i = 0; i < n; ++i) {
      if (problem.rows[i].bias >= 0) j[2 + problem.rows[i].bias][i] = 1.0;
    }
    SquareMatrix normal = ZeroMatrix(unknowns);
    for (int a = 0; a < unknowns; ++a) {
      for (int b = 0; b < unknowns; ++b) {
        for (int i = 0; i < n; ++i) {
          for (int m = 0; m < n; ++m) normal(a, b) += j[a][i] * inverse(i, m) * j[b][m];
        }
      }
    }
    const SquareMatrix c = SymmetricInverse(normal);
    EXPECT_NEAR(described.ee / c(0, 0), 1.0, 1e-7) << k.name;
    EXPECT_NEAR(described.nn / c(1, 1), 1.0, 1e-7) << k.name;
    EXPECT_NEAR(described.en, c(0, 1), 1e-7 * std::sqrt(c(0, 0) * c(1, 1))) << k.name;
    // The share each row's fit absorbs, j_i^T C j_i.
    for (int i = 0; i < n; ++i) {
      double absorbed = 0.0;
      for (int a = 0; a < unknowns; ++a) {
        for (int b = 0; b < unknowns; ++b) absorbed += j[a][i] * c(a, b) * j[b][i];
      }
      EXPECT_NEAR(described.absorbed[i], absorbed, 1e-7 * dense(i, i)) << k.name << " row " << i;
    }
  }
}

}  // namespace
}  // namespace tuka_tool

// Satellite-state errors in the fusion: one ephemeris' error shared by every
// set that uses it does not average out over the sets; errors of distinct
// ephemerides do.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "campaign/campaign_fixtures.h"
#include "campaign/fuse_campaign.h"
#include "campaign/simulate_campaign.h"
#include "io/utc_instant.h"

namespace tuka_tool {
namespace {

double Area(const Campaign& c) {
  const CampaignFusion f = FuseCampaign(SimulateCampaign(c), {}, "c");
  return f.error.sigma.semiMajor * f.error.sigma.semiMinor;
}

// The first set, its ephemeris errors named `source` (empty: its own), with
// measurement deviations scaled by `scale`, and n copies of it (distinct
// states a millimetre apart, the same instant).
Campaign Copies(int n, const std::string& source, double scale) {
  Campaign one = GeoDrift();
  one.noiseSeed.reset();
  one.sets.resize(1);
  MeasurementSet& set = one.sets[0];
  set.deviations = {};
  set.pair.tdoa->sigma *= scale;
  set.pair.tdoa->sigmaRef *= scale;
  set.pair.fdoa->sigma *= scale;
  set.pair.fdoa->sigmaRef *= scale;
  Campaign c = one;
  c.sets.clear();
  for (int k = 0; k < n; ++k) {
    MeasurementSet copy = set;
    copy.pair.sat1.x += 1e-3 * k;
    copy.pair.sat2.x += 1e-3 * k;
    copy.pair.sat1Error = ElementSetError(copy.pair.sat1, source.empty() ? "" : source + "1",
                                          std::numeric_limits<double>::infinity());
    copy.pair.sat2Error = ElementSetError(copy.pair.sat2, source.empty() ? "" : source + "2",
                                          std::numeric_limits<double>::infinity());
    c.sets.push_back(copy);
  }
  return c;
}

TEST(EphemerisError, SharedErrorShrinksByItsLawNotOneOverN) {
  const double single = Area(Copies(1, "tle", 1.0));
  for (int n : {4, 16}) {
    // One element set for all copies: the measurement noise averages as
    // 1/N, the shared error not at all. The law: the ellipse of one set
    // whose measurement deviations are 1/sqrt(N) of its own.
    const double shared = Area(Copies(n, "tle", 1.0));
    const double law = Area(Copies(1, "tle", 1.0 / std::sqrt(n)));
    EXPECT_NEAR(shared / law, 1.0, 1e-3) << n;
    EXPECT_GT(shared, 3.0 * single / n) << n;
    // Each copy's own error: all of it averages out.
    EXPECT_NEAR(Area(Copies(n, "", 1.0)) / single, 1.0 / n, 1e-3) << n;
  }
}

TEST(EphemerisError, ManyInstantsOfOneEphemerisAreMergedAloudToBeWeighed) {
  // 240 sets a minute apart on two element sets: 2880 draws, one per instant
  // and satellite, more than the fusion weighs. Merged into spans, the fix
  // says so, and its ellipse stays between the exact law's bounds: that of
  // one draw for the whole time (correlation 1, the largest) and above that
  // of independent sets.
  Campaign c = GeoDrift();
  c.noiseSeed.reset();
  c.sets.resize(1);
  const MeasurementSet one = c.sets[0];
  auto campaign = [&](double tau_s) {
    Campaign out = c;
    out.sets.clear();
    for (int k = 0; k < 240; ++k) {
      MeasurementSet set = one;
      set.instant = FormatUtcInstant(AddSeconds(*ParseUtcInstant(one.instant), 60.0 * k));
      set.pair.sat1.x += 1e-3 * k;
      set.pair.sat2.x += 1e-3 * k;
      set.pair.sat1Error = ElementSetError(set.pair.sat1, "sat A", tau_s);
      set.pair.sat2Error = ElementSetError(set.pair.sat2, "sat B", tau_s);
      out.sets.push_back(set);
    }
    return FuseCampaign(SimulateCampaign(out), {}, "c");
  };
  const CampaignFusion merged = campaign(86400.0);
  const CampaignFusion whole = campaign(std::numeric_limits<double>::infinity());
  EXPECT_NE(merged.approximation.find("taken as one draw"), std::string::npos);
  EXPECT_TRUE(whole.approximation.empty());
  const double area = merged.error.sigma.semiMajor * merged.error.sigma.semiMinor;
  const double bound = whole.error.sigma.semiMajor * whole.error.sigma.semiMinor;
  EXPECT_LE(area, bound * (1 + 1e-6));
  EXPECT_GT(area, 0.5 * bound);
}

}  // namespace
}  // namespace tuka_tool

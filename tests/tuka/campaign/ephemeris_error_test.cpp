// Satellite-state errors in the fusion: one ephemeris' error shared by every
// set that uses it does not average out over the sets; errors of distinct
// ephemerides do.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "campaign/campaign_fixtures.h"
#include "campaign/fuse_campaign.h"
#include "campaign/simulate_campaign.h"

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

}  // namespace
}  // namespace tuka_tool

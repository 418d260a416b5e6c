// The default error of element-set states: its class and growth, the frame
// it is given in, and the correlation of one set's states.
#include "orbits/element_set_error.h"

#include <gtest/gtest.h>

#include <cmath>

#include "orbits/satellite_ephemeris.h"
#include "orbits/tle_file.h"

namespace tuka_tool {
namespace {

ElementSet Parse(const char* text) { return ParseElementSets(text, "test.tle").front(); }

const char kIss[] =
    "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927\n"
    "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537\n";
const char kGeostationary[] =
    "1 91001U 26900A   26355.50000000  .00000000  00000+0  00000+0 0  9992\n"
    "2 91001   0.0312  88.2000 0002210 265.3000  27.0428  1.00273559  1004\n";

EarthFixedState StateAt(const ElementSet& set, const UtcInstant& t) {
  return EarthFixedStateAt(MakeSatelliteEphemeris(set), t, {}).state;
}

double Variance(const StateError& e, int i) { return EarthFixedCovariance(e)[i * 6 + i]; }

TEST(ElementSetError, ClassesByEccentricityAndPeriod) {
  ElementSet set = Parse(kIss);
  struct Case {
    double eccentricity, revolutions_per_day;
    OrbitClass expected;
  };
  const Case cases[] = {{0.0007, 15.7, OrbitClass::kLow},
                        {0.01, 2.0, OrbitClass::kMedium},
                        {0.0002, 1.0027, OrbitClass::kGeostationary},
                        {0.72, 2.006, OrbitClass::kHighlyEccentric},
                        {0.3, 15.0, OrbitClass::kHighlyEccentric}};
  for (const Case& c : cases) {
    set.eccentricity = c.eccentricity;
    set.mean_motion_rev_day = c.revolutions_per_day;
    EXPECT_EQ(ClassOfOrbit(set), c.expected) << c.eccentricity << " " << c.revolutions_per_day;
  }
}

TEST(ElementSetError, GrowsWithAgeBeforeAndAfterTheEpochInItsOwnFrame) {
  const ElementSet set = Parse(kGeostationary);
  const ElementSetAccuracy geo = AccuracyOfClass(OrbitClass::kGeostationary);
  for (const double days : {0.0, 2.0, -2.0}) {
    const UtcInstant t = AddSeconds(set.epoch, days * 86400.0);
    const StateError e = ElementSetError(set, t, StateAt(set, t));
    for (int k = 0; k < 3; ++k) {
      const double sigma = geo.atEpoch_m[k] + geo.growth_m_day[k] * std::fabs(days);
      EXPECT_NEAR(std::sqrt(e.covariance[k * 6 + k]), sigma, 1e-9 * sigma) << days << " " << k;
    }
    // The Earth-fixed variances hold the same total position error.
    const double total = Variance(e, 0) + Variance(e, 1) + Variance(e, 2);
    EXPECT_NEAR(total, e.covariance[0] + e.covariance[7] + e.covariance[14], 1e-6 * total);
    EXPECT_EQ(e.source, "element set 91001 of 2026-12-21T12:00:00Z");
  }
}

// Over a geostationary satellite an along-track offset is a shift of
// longitude: the Earth-fixed velocity hardly changes, while the inertial one
// turns by n per metre. Checked on the covariance: the Earth-fixed velocity
// variance is far below n times the along-track deviation.
TEST(ElementSetError, GeostationaryAlongTrackOffsetKeepsTheEarthFixedVelocity) {
  const ElementSet set = Parse(kGeostationary);
  const StateError e = ElementSetError(set, set.epoch, StateAt(set, set.epoch));
  const double n = 1.00273559 * 2.0 * M_PI / 86400.0;
  const double along = std::sqrt(e.covariance[7]);
  double velocity = 0.0;
  for (int k = 3; k < 6; ++k) velocity += Variance(e, k);
  // Only the radial and cross-track oscillations remain: about 2 n sigma_R
  // and n sigma_N.
  const ElementSetAccuracy geo = AccuracyOfClass(OrbitClass::kGeostationary);
  const double expected =
      std::hypot(n * geo.atEpoch_m[0], 2 * n * geo.atEpoch_m[0], n * geo.atEpoch_m[2]);
  EXPECT_LT(std::sqrt(velocity), 0.5 * n * along + expected);
  EXPECT_NEAR(std::sqrt(velocity), expected, 0.05 * expected);
}

// One set's states share their error: a state with itself is its own
// covariance; states apart are correlated by exp(-dt / one period); the
// factor reproduces the covariance even though it is singular.
TEST(ElementSetError, StatesOfOneSetAreCorrelatedOverAnOrbit) {
  const ElementSet set = Parse(kIss);
  const UtcInstant t0 = AddSeconds(set.epoch, 3600.0);
  const UtcInstant t1 = AddSeconds(t0, 600.0);
  const StateError a = ElementSetError(set, t0, StateAt(set, t0));
  const StateError b = ElementSetError(set, t1, StateAt(set, t1));
  const std::array<double, 36> own = EarthFixedCovariance(a);
  const std::array<double, 36> self = CrossCovariance(a, a, 0.0);
  for (int i = 0; i < 36; ++i) EXPECT_NEAR(self[i], own[i], 1e-9 * (std::fabs(own[i]) + 1.0));
  const double period = 86400.0 / 15.72125391;
  EXPECT_NEAR(a.correlationTime_s, period, 1e-6 * period);
  // The along-track error dominates and keeps its axis over 10 minutes:
  // the trace of the cross-covariance falls by about exp(-600 / period).
  const std::array<double, 36> cross = CrossCovariance(a, b, 600.0);
  double trace_ab = 0.0, trace_a = 0.0;
  for (int i = 0; i < 3; ++i) {
    trace_ab += cross[i * 6 + i];
    trace_a += own[i * 6 + i];
  }
  EXPECT_GT(trace_ab, 0.0);
  EXPECT_LT(trace_ab, std::exp(-600.0 / period) * trace_a * 1.01);
  StateError other = b;
  other.source = "another set";
  for (double v : CrossCovariance(a, other, 600.0)) EXPECT_EQ(v, 0.0);
}

}  // namespace
}  // namespace tuka_tool

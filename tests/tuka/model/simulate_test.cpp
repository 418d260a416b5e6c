// The forward model and its noise.
#include "model/simulate.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/gaussian_noise.h"
#include "scenario/tuka_scenarios.h"

namespace tuka_tool {
namespace {

TEST(GaussianNoise, SameSeedSameDeviatesWithTheGivenSpread) {
  GaussianNoise a = MakeGaussianNoise(42);
  GaussianNoise b = MakeGaussianNoise(42);
  double sum = 0.0, squares = 0.0;
  const int n = 20000;
  for (int i = 0; i < n; ++i) {
    const double x = NextGaussian(a, 2.0);
    ASSERT_EQ(x, NextGaussian(b, 2.0));
    ASSERT_TRUE(std::isfinite(x));
    sum += x;
    squares += x * x;
  }
  EXPECT_NEAR(sum / n, 0.0, 0.05);
  EXPECT_NEAR(std::sqrt(squares / n), 2.0, 0.05);
  GaussianNoise other = MakeGaussianNoise(43);
  GaussianNoise again = MakeGaussianNoise(42);
  EXPECT_NE(NextGaussian(other, 1.0), NextGaussian(again, 1.0));
}

TEST(Simulate, NoiseMovesOnlyTheEmittersMeasurements) {
  Scenario clean = AcrossTheAntimeridian();
  Scenario noisy = clean;
  noisy.noise = NoiseSettings{1e-7, 0.01, 5};
  const Scenario a = Simulate(clean);
  const Scenario b = Simulate(noisy);
  EXPECT_EQ(a.two.tdoaRef, b.two.tdoaRef);
  EXPECT_EQ(a.two.fdoaRef, b.two.fdoaRef);
  EXPECT_NE(a.two.tdoaTarget, b.two.tdoaTarget);
  EXPECT_LT(std::fabs(a.two.tdoaTarget - b.two.tdoaTarget), 1e-6);  // within 10 sigma
  EXPECT_NE(a.two.fdoaTarget, b.two.fdoaTarget);
  EXPECT_LT(std::fabs(a.two.fdoaTarget - b.two.fdoaTarget), 0.1);
  const Scenario repeated = Simulate(noisy);
  EXPECT_EQ(repeated.two.tdoaTarget, b.two.tdoaTarget);
}

// The later deviations of the noise block draw after the emitter's, so the
// emitter's numbers stay those of a block without them.
TEST(Simulate, StationAndEphemerisNoiseComeAfterTheEmittersDraws) {
  Scenario base = AcrossTheAntimeridian();
  base.noise = NoiseSettings{1e-7, 0.01, 5};
  const Scenario old = Simulate(base);
  const struct {
    const char* name;
    NoiseSettings noise;
    bool stationGiven;
    bool stationMoves;
    bool statesMove;
  } cases[] = {
      {"station modelled", {1e-7, 0.01, 5, 1e-7, 0.005}, false, true, false},
      {"station given", {1e-7, 0.01, 5, 1e-7, 0.005}, true, false, false},
      {"ephemerides", {1e-7, 0.01, 5, 0.0, 0.0, 30.0, 0.01}, false, false, true},
  };
  for (const auto& c : cases) {
    Scenario s = base;
    s.noise = c.noise;
    if (c.stationGiven) {
      s.hasReferenceMeasurements = true;
      s.two.tdoaRef = old.two.tdoaRef;
      s.two.fdoaRef = old.two.fdoaRef;
    }
    const Scenario out = Simulate(s);
    EXPECT_EQ(out.two.tdoaTarget, old.two.tdoaTarget) << c.name;
    EXPECT_EQ(out.two.fdoaTarget, old.two.fdoaTarget) << c.name;
    EXPECT_EQ(out.two.tdoaRef != old.two.tdoaRef, c.stationMoves) << c.name;
    EXPECT_EQ(out.two.fdoaRef != old.two.fdoaRef, c.stationMoves) << c.name;
    EXPECT_EQ(out.two.sat1.x != base.two.sat1.x, c.statesMove) << c.name;
    EXPECT_EQ(out.two.sat2.vz != base.two.sat2.vz, c.statesMove) << c.name;
    EXPECT_LT(std::fabs(out.two.sat1.y - base.two.sat1.y), 300.0) << c.name;  // 10 sigma
  }
}

}  // namespace
}  // namespace tuka_tool

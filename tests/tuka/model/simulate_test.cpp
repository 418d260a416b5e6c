// The forward model and its noise.
#include "model/simulate.h"

#include <gtest/gtest.h>

#include <cmath>

#include "random/gaussian_noise.h"
#include "scenario/tuka_scenarios.h"

namespace tuka_tool {
namespace {

// Two generators of one seed are drawn in step and must agree exactly. With 20000 draws of
// deviation 2 the mean scatters by about 0.014 and the spread by 0.01, so 0.05 is wide enough, and
// the fixed seed makes each run the same.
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
  // A fresh generator, since a has moved on by 20000 draws: first draw is compared with first
  // draw.
  GaussianNoise again = MakeGaussianNoise(42);
  EXPECT_NE(NextGaussian(other, 1.0), NextGaussian(again, 1.0));
}

TEST(Simulate, NoiseMovesOnlyTheEmittersMeasurements) {
  Scenario clean = AcrossTheAntimeridian();
  Scenario noisy = clean;
  noisy.noise = NoiseSettings{1e-7, 0.01, 5};
  const Scenario a = Simulate(clean);
  const Scenario b = Simulate(noisy);
  EXPECT_EQ(Two(a).tdoaRef, Two(b).tdoaRef);
  EXPECT_EQ(Two(a).fdoaRef, Two(b).fdoaRef);
  EXPECT_NE(Two(a).tdoaTarget, Two(b).tdoaTarget);
  EXPECT_LT(std::fabs(Two(a).tdoaTarget - Two(b).tdoaTarget), 1e-6);  // within 10 sigma
  EXPECT_NE(Two(a).fdoaTarget, Two(b).fdoaTarget);
  EXPECT_LT(std::fabs(Two(a).fdoaTarget - Two(b).fdoaTarget), 0.1);
  // The seed is part of the noise block, so a second run repeats the same draw.
  const Scenario repeated = Simulate(noisy);
  EXPECT_EQ(Two(repeated).tdoaTarget, Two(b).tdoaTarget);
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
      // Marks the station's values as measured: Simulate must keep them as given, even with
      // station deviations set.
      s.hasReferenceMeasurements = true;
      Two(s).tdoaRef = Two(old).tdoaRef;
      Two(s).fdoaRef = Two(old).fdoaRef;
    }
    const Scenario out = Simulate(s);
    EXPECT_EQ(Two(out).tdoaTarget, Two(old).tdoaTarget) << c.name;
    EXPECT_EQ(Two(out).fdoaTarget, Two(old).fdoaTarget) << c.name;
    // In the ephemerides case the states move but the station's values must not, so the
    // measurements have to come from the unmoved states. The same holds for the emitter's values
    // above.
    EXPECT_EQ(Two(out).tdoaRef != Two(old).tdoaRef, c.stationMoves) << c.name;
    EXPECT_EQ(Two(out).fdoaRef != Two(old).fdoaRef, c.stationMoves) << c.name;
    // One position and one velocity component, from different satellites, stand for the twelve.
    EXPECT_EQ(Two(out).sat1.x != Two(base).sat1.x, c.statesMove) << c.name;
    EXPECT_EQ(Two(out).sat2.vz != Two(base).sat2.vz, c.statesMove) << c.name;
    EXPECT_LT(std::fabs(Two(out).sat1.y - Two(base).sat1.y), 300.0) << c.name;  // 10 sigma
  }
}

}  // namespace
}  // namespace tuka_tool

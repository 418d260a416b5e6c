// The tool's own output, a simulated scenario written as a file, reads back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "model/simulate.h"
#include "scenario/parse_scenario.h"
#include "scenario/scenario_json.h"
#include "scenario/tuka_scenarios.h"

namespace tuka_tool {
namespace {

// Stricter than ==: it tells -0.0 from 0.0, and a NaN matches itself if its bits do.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(ScenarioFile, WrittenScenarioReadsBackToTheSameDoubles) {
  Scenario original = Simulate(AcrossTheAntimeridian());
  // The seed is 2^64 - 1, the largest 64-bit value. A double has 53 bits of precision and would
  // round it to 2^64, so the seed must be written and read as an integer.
  original.noise = NoiseSettings{1e-7, 0.01, 18446744073709551615u};
  const Scenario back = ParseScenario(ScenarioJson(original), "test", ScenarioUse::Measured);
  ASSERT_TRUE(std::holds_alternative<TwoSatelliteMeasurements>(back.setup));
  EXPECT_EQ(back.name, original.name);
  // The walk takes sat1 and sat2 as twelve doubles in a row, six each; a change to the layout of
  // these members has to be followed here.
  const double* a = &Two(original).sat1.x;
  const double* b = &Two(back).sat1.x;
  for (int i = 0; i < 12; ++i) EXPECT_TRUE(SameBits(a[i], b[i])) << i;  // sat1, sat2
  EXPECT_TRUE(SameBits(Two(back).tdoaTarget, Two(original).tdoaTarget));
  EXPECT_TRUE(SameBits(Two(back).fdoaTarget, Two(original).fdoaTarget));
  EXPECT_TRUE(SameBits(Two(back).tdoaRef, Two(original).tdoaRef));
  EXPECT_TRUE(SameBits(Two(back).fdoaRef, Two(original).fdoaRef));
  ASSERT_TRUE(back.truth.has_value());
  EXPECT_EQ(back.truth->lon, -175.0);
  ASSERT_TRUE(back.noise.has_value());
  EXPECT_EQ(back.noise->seed, 18446744073709551615u);
}

TEST(ScenarioFile, NoiseDeviationsReadBackAndDefaultToZero) {
  Scenario original = Simulate(AcrossTheAntimeridian());
  // After the seed come the deviations of the station's TDOA and FDOA, then of position and
  // velocity.
  original.noise = NoiseSettings{1e-7, 0.01, 3, 2e-8, 0.004, 25.0, 0.02};
  const Scenario back = ParseScenario(ScenarioJson(original), "test", ScenarioUse::Measured);
  ASSERT_TRUE(back.noise.has_value());
  EXPECT_EQ(back.noise->tdoaRef, 2e-8);
  EXPECT_EQ(back.noise->fdoaRef, 0.004);
  EXPECT_EQ(back.noise->position, 25.0);
  EXPECT_EQ(back.noise->velocity, 0.02);
  // An older block: what it gave is all there is.
  original.noise = NoiseSettings{1e-7, 0.01, 3};
  // The four left out are zero, and the writer then omits the position key. The search covers the
  // whole text, so no other key or name may contain that word.
  const std::string text = ScenarioJson(original);
  EXPECT_EQ(text.find("position"), std::string::npos);
  const Scenario older = ParseScenario(text, "test", ScenarioUse::Measured);
  EXPECT_EQ(older.noise->tdoaRef, 0.0);
  EXPECT_EQ(older.noise->position, 0.0);
}

}  // namespace
}  // namespace tuka_tool

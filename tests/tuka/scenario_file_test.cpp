// Reading and writing scenario files: what the format accepts and how the
// tool's own output reads back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "input_error.h"
#include "parse_scenario.h"
#include "scenario_json.h"
#include "simulate.h"
#include "text_position.h"
#include "tuka_scenarios.h"

namespace tuka_tool {
namespace {

// Checks the scenario format by writing scenarios with ScenarioJson and parsing them back with
// ParseScenario, and by parsing short hand-written text. The round trips run Simulate first,
// because a scenario parsed as Measured must hold its measurements. SameBits compares bytes, so
// unlike == it tells 0.0 from -0.0. The last test stands apart: it turns offsets in a text into
// lines and columns.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(ScenarioFile, WrittenScenarioReadsBackToTheSameDoubles) {
  Scenario original = Simulate(AcrossTheAntimeridian());
  // The seed is 2^64 - 1, which no double holds: read through a double it would round to 2^64.
  original.noise = NoiseSettings{1e-7, 0.01, 18446744073709551615u};
  const Scenario back = ParseScenario(ScenarioJson(original), "test", ScenarioUse::Measured);
  ASSERT_EQ(back.setup, Setup::TwoSatellites);
  EXPECT_EQ(back.name, original.name);
  // The loop below walks twelve doubles from sat1.x, so it relies on sat1 and sat2 being six
  // doubles each, side by side; a member put between them would be compared as part of sat2.
  const double* a = &original.two.sat1.x;
  const double* b = &back.two.sat1.x;
  for (int i = 0; i < 12; ++i) EXPECT_TRUE(SameBits(a[i], b[i])) << i;  // sat1, sat2
  EXPECT_TRUE(SameBits(back.two.tdoaTarget, original.two.tdoaTarget));
  EXPECT_TRUE(SameBits(back.two.fdoaTarget, original.two.fdoaTarget));
  EXPECT_TRUE(SameBits(back.two.tdoaRef, original.two.tdoaRef));
  EXPECT_TRUE(SameBits(back.two.fdoaRef, original.two.fdoaRef));
  ASSERT_TRUE(back.truth.has_value());
  EXPECT_EQ(back.truth->lon, -175.0);
  ASSERT_TRUE(back.noise.has_value());
  EXPECT_EQ(back.noise->seed, 18446744073709551615u);
}

TEST(ScenarioFile, NoiseDeviationsReadBackAndDefaultToZero) {
  Scenario original = Simulate(AcrossTheAntimeridian());
  original.noise = NoiseSettings{1e-7, 0.01, 3, 2e-8, 0.004, 25.0, 0.02};
  const Scenario back = ParseScenario(ScenarioJson(original), "test", ScenarioUse::Measured);
  ASSERT_TRUE(back.noise.has_value());
  EXPECT_EQ(back.noise->tdoaRef, 2e-8);
  EXPECT_EQ(back.noise->fdoaRef, 0.004);
  EXPECT_EQ(back.noise->position, 25.0);
  EXPECT_EQ(back.noise->velocity, 0.02);
  // An older block: what it gave is all there is.
  original.noise = NoiseSettings{1e-7, 0.01, 3};
  const std::string text = ScenarioJson(original);
  // Deviations of zero are not written. The search covers the whole text, so the scenario's name
  // must not contain this word either.
  EXPECT_EQ(text.find("position"), std::string::npos);
  const Scenario older = ParseScenario(text, "test", ScenarioUse::Measured);
  EXPECT_EQ(older.noise->tdoaRef, 0.0);
  EXPECT_EQ(older.noise->position, 0.0);
}

TEST(ScenarioFile, OneSatelliteNeedsNoStation) {
  // Nothing in the text names the setup; the parser has to tell it from the fields present.
  const std::string text = R"({
    "s0": {"x": 7e6, "y": 0, "z": 0, "vx": 0, "vy": 7000, "vz": 0},
    "s1": {"x": 7e6, "y": 1, "z": 0, "vx": 0, "vy": 7000, "vz": 1},
    "s2": {"x": 7e6, "y": 2, "z": 0, "vx": 0, "vy": 7000, "vz": 2},
    "freq": 2.2e9, "fdoa01": 1.5, "fdoa02": -2.5})";
  const Scenario s = ParseScenario(text, "test", ScenarioUse::Measured);
  EXPECT_EQ(s.setup, Setup::OneSatellite);
  EXPECT_EQ(s.one.fdoa02, -2.5);
  EXPECT_FALSE(s.truth.has_value());
}

// Simulation inputs leave out the emitter's measurements (and may leave out
// the station's); measured inputs may not.
TEST(ScenarioFile, MeasurementsAreOptionalOnlyForSimulation) {
  Scenario bare = AcrossTheAntimeridian();
  const std::string text = ScenarioJson(bare);
  const Scenario forSimulation = ParseScenario(text, "test", ScenarioUse::Simulation);
  EXPECT_FALSE(forSimulation.hasTargetMeasurements);
  EXPECT_FALSE(forSimulation.hasReferenceMeasurements);
  try {
    ParseScenario(text, "bare.json", ScenarioUse::Measured);
    FAIL() << "accepted a scenario without measurements";
  } catch (const InputError& e) {
    // tdoaRef is the field reported although others are missing too; the prefix is the source name
    // given to the parser.
    EXPECT_STREQ(e.what(), "bare.json: field \"tdoaRef\": missing");
  }
}

TEST(TextPosition, CountsLinesAndColumnsFromOne) {
  const std::string text = "ab\ncd\n\nef";
  EXPECT_EQ(PositionOfOffset(text, 0).line, 1u);
  EXPECT_EQ(PositionOfOffset(text, 1).column, 2u);
  EXPECT_EQ(PositionOfOffset(text, 4).line, 2u);
  EXPECT_EQ(PositionOfOffset(text, 4).column, 2u);
  // Offset 7 is the e: the newlines at 2, 5 and 6 precede it, so the empty third line counts.
  EXPECT_EQ(PositionOfOffset(text, 7).line, 4u);
  EXPECT_EQ(PositionOfOffset(text, 7).column, 1u);
  EXPECT_EQ(PositionOfOffset(text, 99).column, 3u);  // past the end
}

}  // namespace
}  // namespace tuka_tool

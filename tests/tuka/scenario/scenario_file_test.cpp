// Reading and writing scenario files: what the format accepts.
#include <gtest/gtest.h>

#include <string>

#include "io/input_error.h"
#include "scenario/parse_scenario.h"
#include "scenario/scenario_json.h"
#include "scenario/tuka_scenarios.h"

namespace tuka_tool {
namespace {

TEST(ScenarioFile, OneSatelliteNeedsNoStation) {
  const std::string text = R"({
    "s0": {"x": 7e6, "y": 0, "z": 0, "vx": 0, "vy": 7000, "vz": 0},
    "s1": {"x": 7e6, "y": 1, "z": 0, "vx": 0, "vy": 7000, "vz": 1},
    "s2": {"x": 7e6, "y": 2, "z": 0, "vx": 0, "vy": 7000, "vz": 2},
    "freq": 2.2e9, "fdoa01": 1.5, "fdoa02": -2.5})";
  const Scenario s = ParseScenario(text, "test", ScenarioUse::Measured);
  EXPECT_TRUE(std::holds_alternative<OneSatelliteMeasurements>(s.setup));
  EXPECT_EQ(One(s).fdoa02, -2.5);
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
    // The message also says how to get the measurements.
    EXPECT_STREQ(e.what(),
                 "bare.json: field \"tdoaRef\": missing (the file has no measurements: `tuka "
                 "simulate` fills the measured fields from \"truth\")");
  }
}

}  // namespace
}  // namespace tuka_tool

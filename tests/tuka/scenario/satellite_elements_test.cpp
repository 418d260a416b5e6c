// Satellites given by element sets in scenario files: the state is the
// propagated one at the record's instant (or the file's), written back next
// to the elements, and read back as written.
#include "scenario/satellite_elements.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "io/input_error.h"
#include "orbits/satellite_ephemeris.h"
#include "orbits/tle_file.h"
#include "scenario/parse_scenario.h"
#include "scenario/scenario_json.h"

namespace tuka_tool {
namespace {

const char kLine1[] = "1 91001U 26900A   26355.50000000  .00000000  00000+0  00000+0 0  9992";
const char kLine2[] = "2 91001   0.0312  88.2000 0002210 265.3000  27.0428  1.00273559  1004";

std::string TwoSatellites(const std::string& extra, const std::string& sat2_at) {
  return std::string("{") + extra + R"("at": "2026-12-22T10:15:30Z",
    "sat1": {"tle": [")" +
         kLine1 + R"(", ")" + kLine2 + R"("]},
    "sat2": {"tle": [")" +
         kLine1 + R"(", ")" + kLine2 + R"("])" + sat2_at + R"(},
    "refStation": {"lon": 116.3, "lat": 39.9, "height": 50.0},
    "freqTarget": 3.9e9, "freqRef": 3.95e9,
    "truth": {"lon": 104.0, "lat": 22.0, "height": 0.0}})";
}

EarthFixedState Expected(const char* at, const EarthOrientation& orientation) {
  const ElementSet set = ParseElementSets(std::string(kLine1) + "\n" + kLine2, "t").front();
  return EarthFixedStateAt(MakeSatelliteEphemeris(set), *ParseUtcInstant(at), orientation).state;
}

TwoSatelliteMeasurements& Two(Scenario& s) { return std::get<TwoSatelliteMeasurements>(s.setup); }
const TwoSatelliteMeasurements& Two(const Scenario& s) {
  return std::get<TwoSatelliteMeasurements>(s.setup);
}

double Distance(const SatState& a, const SatState& b) {
  return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

TEST(SatelliteElements, StatesAreTheElementsAtTheirInstants) {
  const Scenario s = ParseScenario(TwoSatellites("", R"(, "at": "2026-12-22T10:15:31+00:00")"),
                                   "t.json", ScenarioUse::Simulation);
  const EarthFixedState common = Expected("2026-12-22T10:15:30Z", {});
  const EarthFixedState own = Expected("2026-12-22T10:15:31Z", {});
  EXPECT_EQ(Two(s).sat1.x, common.r_m[0]);
  EXPECT_EQ(Two(s).sat1.vz, common.v_m_s[2]);
  EXPECT_EQ(Two(s).sat2.y, own.r_m[1]);
  EXPECT_TRUE(s.warnings.empty());
  // UT1 - UTC of 0.9 s turns a geostationary satellite by 2.77 km.
  const Scenario turned = ParseScenario(TwoSatellites(R"("earthOrientation": {"dut1": 0.9},)", ""),
                                        "t.json", ScenarioUse::Simulation);
  EXPECT_NEAR(Distance(Two(turned).sat1, Two(s).sat1), 2767.0, 5.0);
}

TEST(SatelliteElements, WrittenBackNextToTheElementsAndReadAsWritten) {
  Scenario s = ParseScenario(TwoSatellites("", ""), "t.json", ScenarioUse::Simulation);
  const std::string text = ScenarioJson(s);
  EXPECT_THAT(text, testing::HasSubstr("\"tle\": ["));
  EXPECT_THAT(text, testing::HasSubstr("\"state\": {"));
  const Scenario back = ParseScenario(text, "t.json", ScenarioUse::Simulation);
  EXPECT_EQ(Two(back).sat1.x, Two(s).sat1.x);
  EXPECT_EQ(back.at, s.at);
  EXPECT_EQ(back.satelliteElements.at("sat2").tle, s.satelliteElements.at("sat2").tle);

  // A state written with ephemeris noise is read back as written, within ten
  // deviations of the elements' own; beyond, the file has been edited.
  s.noise = NoiseSettings{};
  s.noise->position = 1.0;
  Two(s).sat1.x += 5.0;
  EXPECT_EQ(Two(ParseScenario(ScenarioJson(s), "t.json", ScenarioUse::Simulation)).sat1.x,
            Two(s).sat1.x);
  Two(s).sat1.x += 10.0;
  EXPECT_THAT([&] { ParseScenario(ScenarioJson(s), "t.json", ScenarioUse::Simulation); },
              testing::ThrowsMessage<InputError>(testing::HasSubstr(
                  "t.json: field \"sat1.state.x\": differs from the state of the elements")));
}

TEST(SatelliteElements, ElementsFarFromTheirEpochWarn) {
  std::string text = TwoSatellites("", "");
  text.replace(text.find("2026-12-22T10:15:30Z"), 20, "2027-03-22T10:15:30Z");
  const Scenario s = ParseScenario(text, "t.json", ScenarioUse::Simulation);
  ASSERT_EQ(s.warnings.size(), 2u);
  EXPECT_THAT(s.warnings[0], testing::StartsWith("t.json: field \"sat1\": 91001 at 2027-03-22"));
}

}  // namespace
}  // namespace tuka_tool

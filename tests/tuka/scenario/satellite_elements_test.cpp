// Satellites given by element sets in scenario files: the state is the
// propagated one at the record's instant (or the file's), written back next
// to the elements, and read back as written.
#include "scenario/satellite_elements.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>

#include "io/input_error.h"
#include "io/read_text_file.h"
#include "orbits/oem_ephemeris.h"
#include "orbits/satellite_ephemeris.h"
#include "orbits/tle_file.h"
#include "scenario/parse_scenario.h"
#include "scenario/scenario_json.h"

namespace tuka_tool {
namespace {

// Both satellites use this one element set, so their states differ only through their instants.
// The epoch field 26355.5 is noon of day 355 of 2026, which puts the file's usual instant 22 h 15
// min 30 s after it.
const char kLine1[] = "1 91001U 26900A   26355.50000000  .00000000  00000+0  00000+0 0  9992";
const char kLine2[] = "2 91001   0.0312  88.2000 0002210 265.3000  27.0428  1.00273559  1004";

// Both arguments are spliced in as raw JSON: `extra` stands before "at" and must be empty or end
// in a comma, `sat2_at` follows the tle array and must be empty or begin with one. Without it sat2
// takes the file's instant.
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
  // Goes from the lines to the Earth-fixed state without the scenario reader, so the tests can ask
  // for exact equality. `at` must be a valid instant, as the parsed result is dereferenced at
  // once.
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
  // sat2 carries its own "at", one second after the file's and with the offset written +00:00
  // instead of Z. sat1 has none and keeps the file's.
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
  // The Earth turns by 7.292e-5 rad/s * 0.9 s = 6.56e-5 rad, which at a radius of 42164 km is 2767
  // m.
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
  // With a deviation of 1 m the limit is 10 m, so the 5 m shift below is accepted and the file's
  // state wins over the propagated one.
  s.noise->position = 1.0;
  Two(s).sat1.x += 5.0;
  EXPECT_EQ(Two(ParseScenario(ScenarioJson(s), "t.json", ScenarioUse::Simulation)).sat1.x,
            Two(s).sat1.x);
  // Adds to the 5 m already there: 15 m is over the 10 m limit, so the reader refuses the file.
  Two(s).sat1.x += 10.0;
  EXPECT_THAT([&] { ParseScenario(ScenarioJson(s), "t.json", ScenarioUse::Simulation); },
              testing::ThrowsMessage<InputError>(testing::HasSubstr(
                  "t.json: field \"sat1.state.x\": differs from the state of the elements")));
}

TEST(SatelliteElements, ElementsFarFromTheirEpochWarn) {
  std::string text = TwoSatellites("", "");
  // The instant is 20 characters long and occurs once, as both arguments are empty. The new one
  // lies 90 days later, some 91 days from the epoch.
  text.replace(text.find("2026-12-22T10:15:30Z"), 20, "2027-03-22T10:15:30Z");
  const Scenario s = ParseScenario(text, "t.json", ScenarioUse::Simulation);
  // One warning for each satellite, since both take the file's instant. The count must hold before
  // the first is read.
  ASSERT_EQ(s.warnings.size(), 2u);
  EXPECT_THAT(s.warnings[0], testing::StartsWith("t.json: field \"sat1\": 91001 at 2027-03-22"));
}

}  // namespace
}  // namespace tuka_tool

namespace tuka_tool {
namespace {

// Satellites of the other sources: an ephemeris message (its covariance the
// error), a state vector in a frame (no error: the warning says so), station
// data (its model's error); each is written back as given, with the state.
TEST(SatelliteSources, EachSourceGivesItsStateAndItsError) {
  const std::string oem = std::string(TUKA_OEM_DIR) + "/geo_eme2000_utc.oem";
  // sat2 is a bare vector and the noise names no position or velocity deviation, so nothing gives
  // that satellite an error.
  const std::string text = R"({"at": "2026-12-22T00:30:00Z",
    "sat1": {"oemFile": ")" +
                           oem + R"("},
    "sat2": {"frame": "GCRF", "x": 42164000.0, "y": 0.0, "z": 0.0,
             "vx": 0.0, "vy": 3074.66, "vz": 0.0},
    "refStation": {"lon": -30.0, "lat": 10.0, "height": 0.0},
    "freqTarget": 3.9e9, "freqRef": 3.95e9,
    "truth": {"lon": -25.0, "lat": 5.0, "height": 0.0},
    "noise": {"tdoa": 1e-8, "fdoa": 1e-3, "seed": 3}})";
  const Scenario s = ParseScenario(text, "t.json", ScenarioUse::Simulation);
  // Reads the message directly, with the default orientation because the file gives no
  // "earthOrientation", so the comparison can be exact.
  const OemPoint expected = OemStateAt(ParseOem(ReadTextFile(oem), oem), oem,
                                       *ParseUtcInstant("2026-12-22T00:30:00Z"), {});
  EXPECT_EQ(Two(s).sat1.x, expected.state.r_m[0]);
  ASSERT_EQ(s.stateErrors.count("sat1"), 1u);
  EXPECT_EQ(s.stateErrors.at("sat1").origin, "OEM covariance");
  // A GCRF vector turned by the Earth's rotation: still at the radius.
  EXPECT_NEAR(std::hypot(Two(s).sat2.x, Two(s).sat2.y, Two(s).sat2.z), 42164000.0, 1e-3);
  EXPECT_EQ(s.stateErrors.count("sat2"), 0u);
  ASSERT_EQ(s.warnings.size(), 1u);
  EXPECT_THAT(s.warnings[0], testing::HasSubstr("sat2 without an ephemeris error"));
  // Written back as given, the state beside it, and read again the same.
  const std::string written = ScenarioJson(s);
  EXPECT_THAT(written, testing::HasSubstr("\"frame\": \"GCRF\""));
  const Scenario again = ParseScenario(written, "t.json", ScenarioUse::Simulation);
  // The frame's vector and the turned state now stand side by side in the file, and reading it
  // must not turn the state a second time.
  EXPECT_EQ(Two(again).sat2.vy, Two(s).sat2.vy);

  // The instant is a day after the station data's epoch, so sat1's longitude is a propagated one.
  // sat2 is already Earth-fixed, so its numbers pass through unturned, however far they are from
  // an orbit.
  const std::string station = R"({"at": "2026-12-23T00:00:00Z",
    "sat1": {"geostationary": {"epoch": "2026-12-22T00:00:00Z", "longitude": -28.0}},
    "sat2": {"frame": "ITRF", "x": 1.0, "y": 2.0, "z": 3.0, "vx": 4.0, "vy": 5.0, "vz": 6.0,
             "at": "2026-12-23T00:00:00Z"},
    "refStation": {"lon": -30.0, "lat": 10.0, "height": 0.0},
    "freqTarget": 3.9e9, "freqRef": 3.95e9,
    "truth": {"lon": -25.0, "lat": 5.0, "height": 0.0}})";
  const Scenario g = ParseScenario(station, "t.json", ScenarioUse::Simulation);
  // 1e-9 degrees at 42164 km is about 0.7 mm, so the satellite may not drift noticeably in that
  // day.
  EXPECT_NEAR(std::atan2(Two(g).sat1.y, Two(g).sat1.x) * 180.0 / M_PI, -28.0, 1e-9);
  EXPECT_EQ(g.stateErrors.at("sat1").origin, "station-data model");
  EXPECT_EQ(Two(g).sat2.vz, 6.0);
}

// An IERS series gives each satellite the orientation at its instant: the
// same states as its interpolated values written out.
TEST(SatelliteSources, AnIersSeriesGivesTheOrientationAtTheInstant) {
  // Only the orientation differs between the two files, so a difference in the states can only
  // come from it. The satellites stand a quarter turn apart and cover both inertial frames.
  const auto scenario = [](const std::string& orientation) {
    return R"({"at": "2016-12-31T12:00:00Z", "earthOrientation": )" + orientation + R"(,
      "sat1": {"frame": "GCRF", "x": 42164000.0, "y": 0.0, "z": 0.0,
               "vx": 0.0, "vy": 3074.66, "vz": 0.0},
      "sat2": {"frame": "EME2000", "x": 0.0, "y": 42164000.0, "z": 0.0,
               "vx": -3074.66, "vy": 0.0, "vz": 0.0},
      "refStation": {"lon": -30.0, "lat": 10.0, "height": 0.0},
      "freqTarget": 3.9e9, "freqRef": 3.95e9, "truth": {"lon": -25.0, "lat": 5.0, "height": 0.0}})";
  };
  const Scenario series =
      ParseScenario(scenario(std::string(R"({"finals": ")") + TUKA_FINALS_FIXTURE + R"("})"),
                    "t.json", ScenarioUse::Simulation);
  // The day ends in a leap second, where UT1 - UTC steps up by 1 s. The expected -0.5927 s is the
  // value before the step, so the interpolation must not blend the two sides.
  const Scenario values = ParseScenario(scenario(R"({"dut1": -0.5927, "xp": 0.055, "yp": 0.2825})"),
                                        "t.json", ScenarioUse::Simulation);
  // The Earth's turning moves a point at this radius by 3075 m/s, so 1e-6 m lets UT1 - UTC differ
  // by only about 3e-10 s.
  EXPECT_NEAR(Distance(Two(series).sat1, Two(values).sat1), 0.0, 1e-6);
  EXPECT_NEAR(Distance(Two(series).sat2, Two(values).sat2), 0.0, 1e-6);
  EXPECT_THAT(ScenarioJson(series), testing::HasSubstr("\"finals\": "));
  EXPECT_THAT(
      [&] {
        // The same series was read without error above, so this one is about the new day and not
        // about the file.
        ParseScenario(std::regex_replace(
                          scenario(std::string(R"({"finals": ")") + TUKA_FINALS_FIXTURE + R"("})"),
                          std::regex("2016-12-31"), "2017-03-01"),
                      "t.json", ScenarioUse::Simulation);
      },
      testing::ThrowsMessage<InputError>(
          testing::HasSubstr("field \"earthOrientation.finals\": ")));
}

TEST(SatelliteSources, FaultsNameTheField) {
  struct Case {
    const char* sat1;
    const char* message;
  };
  // Each sat1 is a whole JSON value, and the message is only a fragment of the error. The last
  // case leaves out the epoch as well, yet the error must be about the unknown key, so that check
  // comes first.
  const Case cases[] = {
      {R"({"frame": "TOD", "x": 1, "y": 2, "z": 3, "vx": 4, "vy": 5, "vz": 6})",
       "field \"sat1.frame\": \"TOD\": expected EME2000"},
      {R"({"frame": "GCRF", "x": 1, "y": 2, "z": 3, "vx": 4, "vy": 5})", "field \"sat1.vz\""},
      {R"({"oemFile": "no_such.oem"})", "field \"sat1.oemFile\": "},
      {R"({"geostationary": {"epoch": "2026-12-22T00:00:00Z", "longitude": 200}})",
       "field \"sat1.geostationary.longitude\": beyond"},
      {R"({"geostationary": {"longitude": 10}, "colour": 1})", "field \"sat1.colour\": unknown"},
  };
  for (const Case& c : cases) {
    // sat2 is a complete plain state, which leaves sat1 as the place of the fault.
    const std::string text = std::string(R"({"at": "2026-12-22T00:30:00Z", "sat1": )") + c.sat1 +
                             R"(, "sat2": {"x": 4.2e7, "y": 0, "z": 0, "vx": 0, "vy": 0, "vz": 0},
      "refStation": {"lon": -30.0, "lat": 10.0, "height": 0.0},
      "freqTarget": 3.9e9, "freqRef": 3.95e9, "truth": {"lon": -25.0, "lat": 5.0, "height": 0.0}})";
    EXPECT_THAT([&] { ParseScenario(text, "t.json", ScenarioUse::Simulation); },
                testing::ThrowsMessage<InputError>(testing::HasSubstr(c.message)))
        << c.sat1;
  }
}

}  // namespace
}  // namespace tuka_tool

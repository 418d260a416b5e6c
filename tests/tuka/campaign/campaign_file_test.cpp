// Campaign files: what is refused, with which message, and that a written
// campaign reads back to the same values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <variant>

#include "campaign/campaign_json.h"
#include "campaign/parse_campaign.h"
#include "io/input_error.h"
#include "io/read_text_file.h"
#include "scenario/parse_scenario.h"

namespace tuka_tool {
namespace {

// Builds campaign JSON from a few valid fragments, spoils or extends it by text replacement and
// hands it to ParseCampaign. Refusals are judged by the message of the InputError thrown, accepted
// texts by the parsed values. Written campaigns are parsed and written once more, which must give
// the same text. States from orbital elements and from inertial vectors must equal the scenario
// parser's without a tolerance.
const std::string SAT =
    R"({"x": -14766186.5, "y": 39493959.8, "z": 36757.9, "vx": 1.2, "vy": -0.8, "vz": 3.0})";
// Both satellites are about 42164 km from the Earth's centre, near 110.5 and 113 degrees east.
// Their texts must differ, because tests find one satellite in a set by searching for its whole
// text.
const std::string SAT2 =
    R"({"x": -16474838.7, "y": 38812287.8, "z": -22054.7, "vx": -0.9, "vy": 1.1, "vz": -2.5})";

// Changes the first match only. If `from` does not occur, find gives npos and replace throws
// std::out_of_range, so a pattern that no longer fits stops the test instead of leaving the text
// unspoiled.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}

// `extra` is spliced in before the closing brace, so it must be empty or start with a comma. With
// an empty one the set has no measurement and is refused.
std::string PairSetText(const std::string& extra) {
  return R"({"instant": "2026-12-24T08:00:00Z", "sat1": )" + SAT + R"(, "sat2": )" + SAT2 +
         R"(, "refStation": {"lon": 116.3, "lat": 39.9, "height": 50}, "freqTarget": 3.9e9,
         "freqRef": 3.95e9)" +
         extra + "}";
}

// The pair with each satellite one named ephemeris: sat A by Earth-fixed
// components, sat B by the axes of its motion, held forever.
std::string SourcedPairSetText(const std::string& extra) {
  // SAT holds a single closing brace, at its end, so replacing it appends a member to the state.
  // The single numbers for position and velocity apply to each component alike.
  const std::string a = Replaced(SAT, "}", R"(, "ephemeris": {"source": "sat A", "position": 2000,
      "velocity": 0.02, "correlationTime": 86400}})");
  // Position is given per axis but velocity as one number, and correlationTime is left out, which
  // must read as infinity.
  const std::string b = Replaced(SAT2, "}", R"(, "ephemeris": {"source": "sat B", "position":
      {"radial": 300, "alongTrack": 3000, "crossTrack": 600}, "velocity": 0.01}})");
  // The new text for sat A does not contain SAT2, so the second replacement still finds the second
  // satellite.
  return Replaced(Replaced(PairSetText(extra), SAT, a), SAT2, b);
}

// `top` goes in front of "sets" and must therefore end with a comma when it is not empty. Several
// sets are passed as one string, joined by commas.
std::string CampaignText(const std::string& sets, const std::string& top = "") {
  return "{" + top + R"("sets": [)" + sets + "]}";
}

// Complete for measured use: both values and their deviation. The leading comma lets it serve as
// the `extra` of a set.
const std::string TDOA = R"(, "tdoa": {"target": 1e-3, "ref": 2e-4, "sigma": 2e-7})";

// `message` is the part of the error text that must appear, so a case can leave out the file name
// or the end of a sentence; `what` only labels a failure.
struct Refused {
  const char* what;
  std::string text;
  const char* message;
};

TEST(CampaignFile, RefusesBadFieldsNamingFileAndField) {
  // A valid epoch, so that two of them are refused for their number and not for a field.
  const std::string epoch = R"({"state": )" + SAT + R"(, "doppler": 1.0, "sigma": 0.05})";
  // Where two sets contradict each other, the error names the later one: a position deviation of
  // 2000 in sets[0] and 2500 in sets[1] is reported at sets[1]. The misspelt top field comes with
  // an empty list of sets, so the unknown name must be reported ahead of the missing sets.
  const Refused cases[] = {
      {"no sets", CampaignText(""), "c.json: field \"sets\": a campaign needs at least one set"},
      {"unknown top field", "{\"sets\": [], \"heigth\": 3}", "unknown field \"heigth\""},
      {"unknown set field", CampaignText(PairSetText(TDOA + ", \"tdoaa\": 1")),
       "unknown field \"sets[0].tdoaa\""},
      {"no measurement", CampaignText(PairSetText("")), "field \"sets[0].tdoa\": missing"},
      {"zero sigma", CampaignText(PairSetText(R"(, "fdoa": {"target": 1, "ref": 0, "sigma": 0})")),
       "field \"sets[0].fdoa.sigma\": a measurement's standard deviation must be positive"},
      {"half a measurement", CampaignText(PairSetText(R"(, "tdoa": {"target": 1, "sigma": 1e-7})")),
       "field \"sets[0].tdoa.ref\": missing"},
      {"bad instant",
       CampaignText(Replaced(PairSetText(TDOA), "2026-12-24T08:00:00Z", "24 Dec 2026")),
       "field \"sets[0].instant\": expected a UTC instant"},
      {"station latitude", CampaignText(Replaced(PairSetText(TDOA), "39.9", "91.0")),
       "field \"sets[0].refStation.lat\": latitude outside"},
      {"two epochs",
       CampaignText(R"({"instant": "2026-12-24T08:00:00Z", "freq": 2.2e9, "epochs": [)" + epoch +
                    "," + epoch + "]}"),
       "field \"sets[0].epochs\": one satellite needs at least 3 epochs"},
      {"epoch field",
       CampaignText(R"({"instant": "2026-12-24T08:00:00Z", "freq": 2.2e9, "epochs": [)" + epoch +
                    "," + epoch + R"(, {"state": )" + SAT +
                    R"(, "doppler": 1, "sigma": 0.1, "x": 1}]})"),
       "unknown field \"sets[0].epochs[2].x\""},
      {"mixed set-ups", CampaignText(PairSetText(TDOA + R"(, "epochs": [])")), "cannot be mixed"},
      {"height far below", CampaignText(PairSetText(TDOA), R"("height": -1e7, )"),
       "field \"height\": must lie between -10000 and 100000 m"},
      {"height far above", CampaignText(PairSetText(TDOA), R"("height": 2e5, )"),
       "field \"height\": must lie between -10000 and 100000 m"},
      {"one reference given twice otherwise",
       CampaignText(
           PairSetText(R"(, "tdoa": {"target": 1e-3, "ref": 2e-4, "sigma": 2e-7, "refId": "c"})") +
           "," +
           PairSetText(R"(, "tdoa": {"target": 1e-3, "ref": 3e-4, "sigma": 2e-7, "refId": "c"})")),
       "field \"sets[1].tdoa.refId\": \"c\" names a reference measurement given otherwise"},
      {"negative ephemeris deviation",
       CampaignText(PairSetText(TDOA + R"(, "ephemeris": {"position": -1})")),
       "field \"sets[0].ephemeris.position\": a standard deviation cannot be negative"},

      {"one source given other deviations",
       CampaignText(SourcedPairSetText(TDOA) + "," +
                    Replaced(SourcedPairSetText(TDOA), "\"position\": 2000", "\"position\": 2500")),
       "field \"sets[1].sat1.ephemeris.source\": \"sat A\" is given other deviations before"},
      {"one source given another correlation time",
       CampaignText(SourcedPairSetText(TDOA) + "," +
                    Replaced(SourcedPairSetText(TDOA), "\"correlationTime\": 86400",
                             "\"correlationTime\": 3600")),
       "field \"sets[1].sat1.ephemeris.source\": \"sat A\" is given other deviations before"},
      {"a source and set deviations",
       CampaignText(SourcedPairSetText(TDOA + R"(, "ephemeris": {"position": 100})")),
       "field \"sets[0].sat1.ephemeris\": a state's own ephemeris and the set's"},
      {"a source without its name",
       CampaignText(
           Replaced(SourcedPairSetText(TDOA), "\"source\": \"sat A\"", "\"source\": \"\"")),
       "field \"sets[0].sat1.ephemeris.source\": must name the ephemeris"},
      {"an unknown axis",
       CampaignText(Replaced(SourcedPairSetText(TDOA), "\"radial\"", "\"radius\"")),
       "unknown field \"sets[0].sat2.ephemeris.position.radius\""},
      {"a correlation time of zero",
       CampaignText(Replaced(SourcedPairSetText(TDOA), "\"correlationTime\": 86400",
                             "\"correlationTime\": 0")),
       "field \"sets[0].sat1.ephemeris.correlationTime\": must be positive"},
  };
  // Each case has its own try block, so one that is wrongly accepted is recorded and the rest
  // still run. An exception of another type is not caught here and fails the test.
  for (const Refused& c : cases) {
    try {
      ParseCampaign(c.text, "c.json", CampaignUse::Measured);
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const InputError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.what << ": " << e.what();
      // rfind with position 0 can match only at the start, so the message must begin with the file
      // name.
      EXPECT_EQ(std::string(e.what()).rfind("c.json: ", 0), 0u) << c.what;
    }
  }
}

TEST(CampaignFile, SimulationNeedsTruthButNoMeasuredValues) {
  // Only the deviation is given, neither target nor ref. The same set is refused for measured use,
  // and for simulation until a truth is added.
  const std::string sets = PairSetText(R"(, "tdoa": {"sigma": 2e-7})");
  EXPECT_THROW(ParseCampaign(CampaignText(sets), "c.json", CampaignUse::Simulation), InputError);
  EXPECT_THROW(ParseCampaign(CampaignText(sets), "c.json", CampaignUse::Measured), InputError);
  const Campaign c =
      ParseCampaign(CampaignText(sets, R"("truth": {"lon": 104, "lat": 22, "height": 1200}, )"),
                    "c.json", CampaignUse::Simulation);
  // A fatal assertion, because the next line dereferences tdoa.
  ASSERT_TRUE(c.sets[0].pair.tdoa);
  EXPECT_FALSE(c.sets[0].pair.tdoa->measured);
  EXPECT_FALSE(c.sets[0].pair.fdoa);
  // The truth's 1200 m must not leak into the height the campaign assumes.
  EXPECT_EQ(c.height, 0.0);  // the emitter's height defaults to the ellipsoid
}

TEST(CampaignFile, SatellitesFromElementsAreTheScenarioParsersStates) {
  const std::string path = std::string(TUKA_CAMPAIGNS_DIR) + "/geo_elements.json";
  const Campaign c = ParseCampaign(ReadTextFile(path), path, CampaignUse::Simulation);
  // The first set's instant is the "at" of the scenario with the same elements.
  const std::string scenarioPath = std::string(TUKA_SCENARIOS_DIR) + "/two_satellites_tle.json";
  const Scenario s = ReadScenario(scenarioPath, ScenarioUse::Simulation);
  const auto& m = std::get<TwoSatelliteMeasurements>(s.setup);
  // One position component of the first satellite and one velocity component of the second also
  // catch exchanged satellites.
  EXPECT_EQ(c.sets[0].pair.sat1.x, m.sat1.x);
  EXPECT_EQ(c.sets[0].pair.sat2.vz, m.sat2.vz);
  // An hour later the satellites have moved.
  EXPECT_NE(c.sets[1].pair.sat1.x, m.sat1.x);
  std::string broken = ReadTextFile(path);
  // The 7 counts the five digits and both quotes, so the whole JSON string is swapped for a number
  // that no element set is expected to have.
  broken.replace(broken.find("\"91002\""), 7, "\"99999\"");
  try {
    ParseCampaign(broken, path, CampaignUse::Simulation);  // tleFile is relative to it
    ADD_FAILURE() << "an unknown satellite was accepted";
  } catch (const InputError& e) {
    // The pattern has no closing quote, so an error at sat2 itself or at a field below it matches.
    EXPECT_NE(std::string(e.what()).find("field \"sets[0].sat2"), std::string::npos) << e.what();
  }
}

TEST(CampaignFile, WrittenCampaignReadsBackTheSameValues) {
  const std::string path = std::string(TUKA_CAMPAIGNS_DIR) + "/mixed_measured.json";
  const Campaign c = ParseCampaign(ReadTextFile(path), path, CampaignUse::Measured);
  const std::string text = CampaignJson(c);
  // Texts are compared, not Campaign objects: numbers must survive writing and reading without a
  // change in any printed digit.
  EXPECT_EQ(CampaignJson(ParseCampaign(text, "again", CampaignUse::Measured)), text);
  EXPECT_TRUE(IsCampaignText(text, "again"));
  // A satellite at the top level, outside any set, does not make a campaign.
  EXPECT_FALSE(IsCampaignText(R"({"sat1": {}})", "scenario"));
}

// Sets naming one ephemeris share its error (its covariance, frame and
// correlation time), and a written campaign gives it back as read.
TEST(CampaignFile, StatesNamingOneEphemerisShareItsGivenError) {
  // The second set is the first one three hours later. Its deviations for both names are the same,
  // as they must be for a repeated source to be accepted.
  const std::string text =
      CampaignText(SourcedPairSetText(TDOA) + "," +
                   Replaced(SourcedPairSetText(TDOA), "08:00:00Z", "11:00:00Z"));
  const Campaign c = ParseCampaign(text, "c.json", CampaignUse::Measured);
  ASSERT_EQ(c.sets.size(), 2u);
  for (const MeasurementSet& set : c.sets) {
    const StateError& a = set.pair.sat1Error;
    const StateError& b = set.pair.sat2Error;
    EXPECT_EQ(a.source, "given ephemeris sat A");  // apart from the tool's names
    EXPECT_EQ(a.correlationTime_s, 86400.0);
    // The covariance is 6 by 6, position before velocity, so index 0 is the first position
    // variance and 35 = 5 * 6 + 5 the last velocity variance.
    EXPECT_EQ(a.covariance[0], 2000.0 * 2000.0);
    EXPECT_EQ(a.covariance[35], 0.02 * 0.02);
    EXPECT_EQ(b.source, "given ephemeris sat B");
    EXPECT_EQ(b.correlationTime_s, std::numeric_limits<double>::infinity());
    // Index 7 = 1 * 6 + 1 is the second position axis. For sat B the axes are radial, along-track
    // and cross-track, so 3000 belongs here, while radial would be index 0.
    EXPECT_EQ(b.covariance[7], 3000.0 * 3000.0);  // along-track
    // Radial velocity, Earth-fixed: near the geostationary radius the
    // along-track offset's turn cancels the Earth's rotation of it, leaving
    // the radial oscillation's rate (n 300 m, n ~7.29e-5 rad/s) and the given
    // 0.01 m/s.
    EXPECT_NEAR(b.covariance[21], std::pow(7.29e-5 * 300.0, 2) + 1e-4, 2e-5);
    // The frame's first column is the radial direction.
    const SatState& s = set.pair.sat2;
    // Dividing the position by its length gives the unit vector pointing away from the Earth's
    // centre.
    const double r = std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z);
    EXPECT_NEAR(b.frameToEarthFixed[0], s.x / r, 1e-12);
    // The 3 by 3 frame is stored row by row, so its first column is at indices 0, 3 and 6.
    EXPECT_NEAR(b.frameToEarthFixed[3], s.y / r, 1e-12);
  }
  // The source is shared but each error keeps the instant of its own set: 11:00 less 08:00 is 3 *
  // 3600 = 10800 s, positive when the second argument is later.
  EXPECT_EQ(SecondsBetween(c.sets[0].pair.sat1Error.at, c.sets[1].pair.sat1Error.at), 10800.0);
  const std::string written = CampaignJson(c);
  EXPECT_EQ(CampaignJson(ParseCampaign(written, "again", CampaignUse::Measured)), written);
  // The deviations must be written by axis, as they were given, and not as the covariance made
  // from them.
  EXPECT_NE(written.find("\"alongTrack\": 3000.0"), std::string::npos);
}

// The campaign's Earth orientation turns inertial state vectors Earth-fixed
// as a scenario's does: UT1 - UTC of 0.4 s turns a geostationary state by
// some 1.2 km along the arc.
TEST(CampaignFile, EarthOrientationTurnsInertialStatesAsInScenarios) {
  // SAT's position with a velocity that includes the Earth's turning: about 3074 m/s instead of a
  // few m/s.
  const std::string inertial =
      R"({"frame": "EME2000", "x": -14766186.5, "y": 39493959.8, "z": 36757.9,
      "vx": -2879.1, "vy": -1076.5, "vz": 3.0})";
  const std::string eop = R"("earthOrientation": {"dut1": 0.4, "xp": 0.1, "yp": 0.3}, )";
  // Only sat1 becomes inertial; sat2 keeps its Earth-fixed state in the campaign and the scenario
  // alike.
  const std::string set = Replaced(PairSetText(TDOA), SAT, inertial);
  const Campaign with = ParseCampaign(CampaignText(set, eop), "c.json", CampaignUse::Measured);
  const Campaign without = ParseCampaign(CampaignText(set), "c.json", CampaignUse::Measured);
  // Orientation, instant and states repeat the campaign's, so any difference in sat1 would come
  // from the conversion.
  const std::string scenarioText = "{" + eop + R"("at": "2026-12-24T08:00:00Z", "sat1": )" +
                                   inertial + R"(, "sat2": )" + SAT2 + R"(,
      "refStation": {"lon": 116.3, "lat": 39.9, "height": 50}, "freqTarget": 3.9e9,
      "freqRef": 3.95e9, "tdoaTarget": 1e-3, "tdoaRef": 2e-4, "fdoaTarget": 1, "fdoaRef": 0})";
  const Scenario scenario = ParseScenario(scenarioText, "s.json", ScenarioUse::Measured);
  const SatState& expected = std::get<TwoSatelliteMeasurements>(scenario.setup).sat1;
  const SatState& a = with.sets[0].pair.sat1;
  const SatState& b = without.sets[0].pair.sat1;
  EXPECT_EQ(a.x, expected.x);
  EXPECT_EQ(a.y, expected.y);
  EXPECT_EQ(a.vz, expected.vz);
  // 0.4 s at 7.292e-5 rad/s is 2.92e-5 rad, which at 42164 km makes about 1230 m. The limit of
  // 1000 m shows that the orientation was applied and not just read.
  EXPECT_GT(std::hypot(a.x - b.x, a.y - b.y), 1000.0);
  const std::string written = CampaignJson(with);
  EXPECT_EQ(CampaignJson(ParseCampaign(written, "again", CampaignUse::Measured)), written);
  EXPECT_NE(written.find("\"dut1\": 0.4"), std::string::npos);
  // The set itself is valid, so the finals entry is the one thing to refuse. The key alone must be
  // enough, whether or not f.txt exists.
  const Refused finals{"finals", CampaignText(set, R"("earthOrientation": {"finals": "f.txt"}, )"),
                       "field \"earthOrientation.finals\": not read in campaigns"};
  try {
    ParseCampaign(finals.text, "c.json", CampaignUse::Measured);
    ADD_FAILURE() << "finals accepted";
  } catch (const InputError& e) {
    EXPECT_NE(std::string(e.what()).find(finals.message), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace tuka_tool

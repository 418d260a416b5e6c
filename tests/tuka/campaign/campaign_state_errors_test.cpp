// The errors of satellites given by element sets in campaign files: one
// element set is one source across the sets and epochs that use it; a set's
// own ephemeris deviations take the model's place.
#include <gtest/gtest.h>

#include <string>

#include "campaign/campaign_error_sources.h"
#include "campaign/campaign_json.h"
#include "campaign/parse_campaign.h"

namespace tuka_tool {
namespace {

const char kGeo1[] =
    R"(["1 91001U 26900A   26355.50000000  .00000000  00000+0  00000+0 0  9992",
        "2 91001   0.0312  88.2000 0002210 265.3000  27.0428  1.00273559  1004"])";
const char kGeo2[] =
    R"(["1 91002U 26900B   26355.50000000  .00000000  00000+0  00000+0 0  9993",
        "2 91002   0.0455  79.9000 0001520 281.7000  21.4474  1.00273645  1000"])";
const char kIss[] =
    R"(["1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927",
        "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537"])";

std::string PairSetText(const std::string& instant, const std::string& extra) {
  return R"({"instant": ")" + instant + R"(", "sat1": {"tle": )" + kGeo1 +
         R"(}, "sat2": {"tle": )" + kGeo2 + R"(},
    "refStation": {"lon": 116.3, "lat": 39.9, "height": 50.0},
    "freqTarget": 3.9e9, "freqRef": 3.95e9,
    "tdoa": {"sigma": 2e-7}, "fdoa": {"sigma": 0.01})" +
         extra + "}";
}

TEST(CampaignStateErrors, OneElementSetIsOneSourceAcrossSetsAndEpochs) {
  const std::string epochs = R"({"instant": "2008-09-20T13:00:00Z", "freq": 2.2e9, "epochs": [
      {"state": {"tle": )" + std::string(kIss) +
                             R"(, "at": "2008-09-20T13:00:00Z"}, "sigma": 0.01},
      {"state": {"tle": )" + kIss +
                             R"(, "at": "2008-09-20T13:02:00Z"}, "sigma": 0.01},
      {"state": {"tle": )" + kIss +
                             R"(, "at": "2008-09-20T13:04:00Z"}, "sigma": 0.01}]})";
  const std::string text =
      R"({"height": 0, "truth": {"lon": 104, "lat": 22, "height": 0}, "sets": [)" +
      PairSetText("2026-12-22T10:15:30Z", "") + "," + PairSetText("2026-12-22T16:15:30Z", "") +
      "," + PairSetText("2026-12-22T20:15:30Z", R"(, "ephemeris": {"position": 50.0})") + "," +
      epochs + "]}";
  const Campaign c = ParseCampaign(text, "c.json", CampaignUse::Simulation);
  ASSERT_EQ(c.sets.size(), 4u);
  const PairSet& first = c.sets[0].pair;
  const PairSet& later = c.sets[1].pair;
  EXPECT_FALSE(IsZero(first.sat1Error));
  EXPECT_EQ(first.sat1Error.source, later.sat1Error.source);
  EXPECT_NE(first.sat1Error.source, first.sat2Error.source);
  EXPECT_EQ(first.sat1Error.origin, "element-set model (GEO)");
  // Six hours apart: correlated by exp(-6 h / one orbit).
  EXPECT_NEAR(SecondsBetween(first.sat1Error.at, later.sat1Error.at), 6 * 3600.0, 1e-6);
  EXPECT_TRUE(IsZero(c.sets[2].pair.sat1Error));
  const std::vector<Epoch>& e = c.sets[3].epochs.epochs;
  EXPECT_EQ(e[0].stateError.source, e[2].stateError.source);
  EXPECT_EQ(e[0].stateError.origin, "element-set model (LEO)");
}

// A state vector's ephemeris that the file names as the tool names an
// element set is still its own error: it shares nothing with the element
// set's, the file written back keeps the name as given, and the fused
// ellipse lists both kinds of error it holds.
TEST(CampaignStateErrors, AGivenEphemerisNeverMergesWithAnElementSetOfItsName) {
  const std::string elements =
      R"({"height": 0, "truth": {"lon": 104, "lat": 22, "height": 0}, "sets": [)" +
      PairSetText("2026-12-22T10:15:30Z", "") + "]}";
  const std::string named =
      ParseCampaign(elements, "c.json", CampaignUse::Simulation).sets[0].pair.sat1Error.source;
  ASSERT_FALSE(named.empty());
  const std::string given = R"({"instant": "2026-12-22T16:15:30Z",
    "sat1": {"x": -14766203.559, "y": 39494005.422, "z": 0.0, "vx": 0.001, "vy": 0.0, "vz": 2.683,
             "ephemeris": {"source": ")" +
                            named +
                            R"(", "position": 500.0, "velocity": 0.02}},
    "sat2": {"tle": )" + kGeo2 +
                            R"(},
    "refStation": {"lon": 116.3, "lat": 39.9, "height": 50.0},
    "freqTarget": 3.9e9, "freqRef": 3.95e9,
    "tdoa": {"sigma": 2e-7}, "fdoa": {"sigma": 0.01}})";
  const std::string text =
      R"({"height": 0, "truth": {"lon": 104, "lat": 22, "height": 0}, "sets": [)" +
      PairSetText("2026-12-22T10:15:30Z", "") + "," + given + "]}";
  const Campaign c = ParseCampaign(text, "c.json", CampaignUse::Simulation);
  const StateError& fromElements = c.sets[0].pair.sat1Error;
  const StateError& fromFile = c.sets[1].pair.sat1Error;
  EXPECT_EQ(fromElements.source, named);
  EXPECT_EQ(fromFile.origin, "given");
  EXPECT_NE(fromFile.source, named);
  for (double v : CrossCovariance(fromElements, fromFile, 6 * 3600.0)) EXPECT_EQ(v, 0.0);
  EXPECT_NE(CampaignJson(c).find("\"source\": \"" + named + "\""), std::string::npos);
  EXPECT_EQ(CampaignErrorSources(c),
            (std::vector<std::string>{"measurement", "ephemeris: element-set model (GEO)",
                                      "ephemeris: given"}));
}

}  // namespace
}  // namespace tuka_tool

// The HTML map of a scenario whose window and lines cross the antimeridian:
// the page holds the scene's features unbroken, text from the scenario
// cannot break out of the page's elements, and horizons close, around a
// pole too.
#include "webmap/web_map_page.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "fix/run_fix.h"
#include "fix/trace_scenario_lines.h"
#include "maps/geojson_writer.h"
#include "maps/map_scene.h"
#include "model/simulate.h"
#include "scenario/tuka_scenarios.h"
#include "webmap/candidate_figures.h"
#include "webmap/horizon_features.h"
#include "webmap/scene_web_map.h"
#include "webmap/web_map_features.h"

namespace tuka_tool {
namespace {

using nlohmann::json;

// Builds web maps from a simulated fix and from a hand-made feature, and reads the page text back
// to check it. Antimeridian runs the whole chain: Simulate fills the measurements, RunFix locates
// the emitter from them, and BuildMapScene joins the fix with the traced lines. It returns the
// scenario beside the scene because SceneWebMap takes both. ScriptData then recovers the JSON
// embedded in a page, while the later tests call the horizon, geometry and figure functions
// directly, without a page.
struct AntimeridianFix {
  Scenario scenario;
  MapScene scene;
};

AntimeridianFix Antimeridian() {
  Scenario scenario = AcrossTheAntimeridian();
  // The scenario comes without noise, so the optional needs a value before the next lines write
  // through it.
  scenario.noise = NoiseSettings{};
  scenario.noise->tdoa = 2e-7;
  scenario.noise->fdoa = 0.01;
  scenario = Simulate(scenario);
  const FixOutcome fix = RunFix(scenario);
  return {scenario, BuildMapScene(scenario, TraceScenarioLines(scenario), &fix)};
}

// The text of the page's script element `id`, parsed.
json ScriptData(const std::string& page, const std::string& id) {
  const std::string open = "<script type=\"application/json\" id=\"" + id + "\">";
  const std::size_t start = page.find(open);
  // EXPECT, not ASSERT: the fatal form returns without a value and would not compile in a function
  // that returns json.
  EXPECT_NE(start, std::string::npos) << id;
  const std::size_t from = start + open.size();
  // The element ends at the first closing tag, as in a browser, so an unescaped one inside the
  // data would cut the JSON short and make the parse throw.
  return json::parse(page.substr(from, page.find("</script>", from) - from));
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  // Advancing by one character counts overlapping matches too: "aa" occurs twice in "aaa".
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++n;
  }
  return n;
}

TEST(WebMapPage, HoldsTheSceneFeaturesWithContinuousLongitudes) {
  const AntimeridianFix fix = Antimeridian();
  const std::string page = WebMapPage(SceneWebMap(fix.scene, fix.scenario));
  const json data = ScriptData(page, "tuka-map-data");
  const json geojson = json::parse(GeoJsonText(fix.scene));

  // Each (kind, name) of the GeoJSON as often on the page.
  std::map<std::string, int> want, have;
  for (const json& f : geojson["features"]) {
    ++want[f["properties"]["kind"].get<std::string>() + " " +
           f["properties"]["name"].get<std::string>()];
  }
  for (const json& f : data["features"]) {
    ++have[f["properties"]["kind"].get<std::string>() + " " +
           f["properties"]["name"].get<std::string>()];
    EXPECT_FALSE(f["properties"]["layer"].get<std::string>().empty());
  }
  // Compared one way only, so the page may hold features the GeoJSON lacks. A key missing from the
  // page is inserted by have[key] as 0 and fails against n.
  for (const auto& [key, n] : want) EXPECT_EQ(have[key], n) << key;
  EXPECT_EQ(have["errorEllipse fix1 50%"], 1);
  EXPECT_EQ(have["horizon sat1 horizon"], 1);

  // The lines cross 180 E without a jump, and lie next to the centre.
  const double centre = data["centre"].get<double>();
  bool crosses = false;
  for (const json& f : data["features"]) {
    if (f["properties"]["kind"] != "line" || f["geometry"]["type"] != "LineString") continue;
    const json& points = f["geometry"]["coordinates"];
    for (std::size_t i = 0; i < points.size(); ++i) {
      const double lon = points[i][0].get<double>();
      // Longitudes must be on the centre's own turn: for a centre of 174, 175 W has to be written
      // 185, since -175 lies 349 degrees away.
      EXPECT_LT(std::fabs(lon - centre), 180.0) << lon;
      if (i > 0) {
        EXPECT_LT(std::fabs(lon - points[i - 1][0].get<double>()), 10.0);
      }
      crosses = crosses || lon > 180.0;
    }
  }
  // Without a point beyond 180 the checks above would pass on lines that never meet the
  // antimeridian.
  EXPECT_TRUE(crosses);
  EXPECT_FALSE(ScriptData(page, "tuka-land").empty());
}

TEST(WebMapPage, ScenarioTextCannotLeaveItsElement) {
  WebMap map;
  map.title = "</script><script>alert(1)</script> & \"co\" @DATA@";
  // The name also carries "<!--", which inside a script element can change how a browser finds the
  // element's end.
  map.features.push_back({{"type", "Feature"},
                          {"properties", {{"kind", "candidate"}, {"name", "</script><!--"}}},
                          {"geometry", {{"type", "Point"}, {"coordinates", {1.0, 2.0}}}}});
  const std::string page = WebMapPage(map);
  // The page's own four script elements close, and nothing else does.
  EXPECT_EQ(Occurrences(page, "</script"), 4u);
  EXPECT_EQ(Occurrences(page, "alert(1)"), 3u);  // twice in the title, once in the data
  EXPECT_NE(page.find("<title>&lt;/script&gt;&lt;script&gt;alert(1)&lt;/script&gt; &amp; "
                      "&quot;co&quot; @DATA@</title>"),
            std::string::npos);
  const json data = ScriptData(page, "tuka-map-data");
  // The escaping must vanish on parsing, so that the page's script gets the original text back.
  EXPECT_EQ(data["title"], map.title);
  EXPECT_EQ(data["features"][0]["properties"]["name"], "</script><!--");
  // The policy comes before anything that could load.
  EXPECT_LT(page.find("Content-Security-Policy\" content=\"default-src 'none'"),
            page.find("<script"));
}

TEST(HorizonLine, ClosesAboutTheSatelliteOrRunsATurnAroundAPole) {
  struct Case {
    const char* name;
    SatState satellite;
    double turns;  // of the last point's longitude from the first
  };
  const double geo = 42164000.0;
  const Case cases[] = {
      {"geostationary over 175 E", GeostationaryAbove(175.0, 0.0, 0.0, 0.0, 0.0), 0.0},
      {"above the north pole", SatState{0.0, 0.0, geo, 0.0, 0.0, 0.0}, 1.0},
      {"above the south pole, off its axis", SatState{1.0e6, 0.0, -geo, 0.0, 0.0, 0.0}, 1.0},
  };
  for (const Case& c : cases) {
    const Polyline line = HorizonLine(c.satellite);
    // Fatal, because front() and back() below need a line that is not empty.
    ASSERT_GT(line.size(), 100u) << c.name;
    EXPECT_DOUBLE_EQ(line.back().lat, line.front().lat) << c.name;
    // A line around a pole ends a full turn from its start, not at the same longitude; fabs
    // accepts either direction. The third satellite stands only about 1.4 degrees off the axis, so
    // its horizon still encloses the pole.
    EXPECT_NEAR(std::fabs(line.back().lon - line.front().lon), 360.0 * c.turns, 1e-9) << c.name;
    for (std::size_t i = 1; i < line.size(); ++i) {
      EXPECT_LT(std::fabs(line[i].lon - line[i - 1].lon), 20.0) << c.name;
    }
  }
  // A geostationary horizon lies some 81.3 degrees from the point below.
  const Polyline geoLine = HorizonLine(GeostationaryAbove(175.0, 0.0, 0.0, 0.0, 0.0));
  // With the satellite over the equator, the horizon's highest latitude equals its angular radius:
  // acos(6378 / 42164) is about 81.3 degrees.
  double north = -90.0;
  for (const LonLat& p : geoLine) north = std::fmax(north, p.lat);
  EXPECT_NEAR(north, 81.3, 0.3);
  // A point 1000 km from the Earth's centre is inside the Earth and has no horizon.
  EXPECT_TRUE(HorizonLine(SatState{1.0e6, 0.0, 0.0, 0.0, 0.0, 0.0}).empty());
}

// A line traced past a pole goes over it and down the other side; a window
// past a pole covers the cap across it.
TEST(TracedLineGeometry, FoldsLatitudesPastAPoleOverIt) {
  // Parsing the dump again drops the key order and lets 10.0 equal 10, so these comparisons look
  // at values alone.
  const auto Plain = [](const nlohmann::ordered_json& j) { return json::parse(j.dump()); };
  // Latitude 91 becomes 180 - 91 = 89 on the opposite meridian, 10 - 180 = -170. The pole itself
  // is added to both parts, so neither stops short of it.
  EXPECT_EQ(Plain(TracedLineGeometry({{10.0, 88.0}, {10.0, 91.0}, {10.0, 93.0}}, 0.0)),
            json::parse(R"({"type": "MultiLineString", "coordinates":
                [[[10, 88], [10, 90]], [[-170, 90], [-170, 89], [-170, 87]]]})"));
  // The centre picks the turn: -92 folds to -88 at 190, which is 90 degrees from 100, where -170
  // would be 270 away.
  EXPECT_EQ(Plain(TracedLineGeometry({{10.0, -92.0}, {10.0, -89.0}}, 100.0)),
            json::parse(R"({"type": "MultiLineString", "coordinates":
                [[[190, -88], [190, -90]], [[10, -90], [10, -89]]]})"));
  EXPECT_EQ(TracedLineGeometry({{200.0, 20.0}}, 0.0).dump(),
            R"({"type":"Point","coordinates":[-160.0,20.0]})");
  // The part from 90 to 100 folds to a second polygon from 80 to 90, its longitudes moved half a
  // turn from -20..40 to -200..-140.
  EXPECT_EQ(Plain(WindowGeometry({60.0, 100.0, -20.0, 40.0}, 0.0)),
            json::parse(R"({"type": "MultiPolygon", "coordinates": [
                [[[-20, 60], [40, 60], [40, 90], [-20, 90], [-20, 60]]],
                [[[-200, 80], [-140, 80], [-140, 90], [-200, 90], [-200, 80]]]]})"));
}

TEST(CandidateFigures, ShowWhatIsKnown) {
  // A millionth of a degree of longitude at 20 N is about 0.111 m * cos(20) = 0.10 m, hence the
  // "0.1 m" to truth below.
  const GeoPoint candidate{-175.000001, 20.0, 0.0};
  const GeoPoint truth{-175.0, 20.0, 0.0};
  PredictedError error;
  error.sigma = {2000.0, 500.0, 30.0};
  error.cep50 = 1000.0;
  error.cep95 = 3000.0;
  const auto text = [](const json& rows) {
    std::string all;
    for (const json& row : rows)
      all += row[0].get<std::string>() + ": " + row[1].get<std::string>() + "\n";
    return all;
  };
  const std::string bare = text(CandidateFigures(candidate, std::nullopt, nullptr));
  EXPECT_NE(bare.find("longitude: -175.000001\u00b0"), std::string::npos) << bare;
  EXPECT_EQ(bare.find("to truth"), std::string::npos) << bare;
  EXPECT_EQ(bare.find("CEP50"), std::string::npos) << bare;
  const std::string full = text(CandidateFigures(candidate, truth, &error));
  EXPECT_NE(full.find("to truth: 0.1 m"), std::string::npos) << full;
  // The 95 % axes are the sigmas times sqrt(-2 ln 0.05) = 2.4477: 2000 m gives 4.895 km and 500 m
  // gives 1.224 km.
  EXPECT_NE(full.find("95 % semi-axes: 4.895 km \u00d7 1.224 km"), std::string::npos) << full;
  EXPECT_NE(full.find("major axis: 30.0\u00b0 from north"), std::string::npos) << full;
  EXPECT_NE(full.find("CEP50: 1.000 km"), std::string::npos) << full;
}

}  // namespace
}  // namespace tuka_tool

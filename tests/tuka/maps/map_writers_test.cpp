// The map files of a scenario whose window and lines cross the antimeridian:
// GeoJSON as RFC 7946 wants it, and text that XML readers accept.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "error/error_ellipse.h"
#include "error/predicted_error.h"
#include "fix/run_fix.h"
#include "fix/trace_scenario_lines.h"
#include "io/xml_text.h"
#include "maps/geojson_writer.h"
#include "maps/kml_writer.h"
#include "maps/map_scene.h"
#include "maps/svg_writer.h"
#include "model/distance_between.h"
#include "model/simulate.h"
#include "scenario/tuka_scenarios.h"

namespace tuka_tool {
namespace {

using nlohmann::json;

MapScene AntimeridianScene() {
  const Scenario scenario = Simulate(AcrossTheAntimeridian());
  const FixOutcome fix = RunFix(scenario);
  return BuildMapScene(scenario, TraceScenarioLines(scenario), &fix);
}

void ExpectPosition(const json& p) {
  ASSERT_TRUE(p.is_array());
  ASSERT_EQ(p.size(), 2u);
  const double lon = p[0].get<double>();
  const double lat = p[1].get<double>();
  EXPECT_TRUE(lon >= -180.0 && lon <= 180.0) << lon;
  EXPECT_TRUE(lat >= -90.0 && lat <= 90.0) << lat;
}

void ExpectLineString(const json& positions) {
  ASSERT_GE(positions.size(), 2u);
  for (std::size_t i = 0; i < positions.size(); ++i) {
    ExpectPosition(positions[i]);
    // Cut at the antimeridian: no segment jumps across the map.
    if (i > 0) {
      EXPECT_LE(std::fabs(positions[i][0].get<double>() - positions[i - 1][0].get<double>()),
                180.0);
    }
  }
}

void ExpectRing(const json& ring) {
  ASSERT_GE(ring.size(), 4u);
  EXPECT_EQ(ring.front(), ring.back());
  double twiceArea = 0.0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    ExpectPosition(ring[i]);
    if (i > 0) {
      twiceArea += ring[i - 1][0].get<double>() * ring[i][1].get<double>() -
                   ring[i][0].get<double>() * ring[i - 1][1].get<double>();
    }
  }
  EXPECT_GT(twiceArea, 0.0) << "exterior rings run counter-clockwise";
}

TEST(GeoJson, FeatureCollectionOfWindowLinesAndPointsWithinRange) {
  const json document = json::parse(GeoJsonText(AntimeridianScene()));
  ASSERT_EQ(document.at("type"), "FeatureCollection");
  std::multiset<std::string> kinds;
  std::set<std::string> lineGeometries;
  for (const json& feature : document.at("features")) {
    ASSERT_EQ(feature.at("type"), "Feature");
    const std::string kind = feature.at("properties").at("kind");
    kinds.insert(kind);
    const json& geometry = feature.at("geometry");
    const std::string type = geometry.at("type");
    const json& coordinates = geometry.at("coordinates");
    if (type == "Point") {
      ExpectPosition(coordinates);
    } else if (type == "LineString") {
      ExpectLineString(coordinates);
    } else if (type == "MultiLineString") {
      for (const json& line : coordinates) ExpectLineString(line);
    } else if (type == "Polygon") {
      for (const json& ring : coordinates) ExpectRing(ring);
    } else if (type == "MultiPolygon") {
      for (const json& polygon : coordinates) {
        for (const json& ring : polygon) ExpectRing(ring);
      }
    } else {
      ADD_FAILURE() << "unexpected geometry " << type;
    }
    if (kind == "line") lineGeometries.insert(type);
    if (kind == "window") {
      EXPECT_EQ(type, "MultiPolygon") << "the window crosses 180";
    }
  }
  EXPECT_EQ(kinds.count("window"), 1u);
  EXPECT_GE(kinds.count("line"), 2u);
  EXPECT_EQ(kinds.count("subSatellitePoint"), 2u);
  EXPECT_EQ(kinds.count("referenceStation"), 1u);
  EXPECT_EQ(kinds.count("truth"), 1u);
  EXPECT_GE(kinds.count("candidate"), 1u);
  EXPECT_EQ(lineGeometries.count("MultiLineString"), 1u) << "a line is cut at the antimeridian";
}

// An emitter on the antimeridian with noise enough for an ellipse some tens
// of kilometres across: the outline is cut there, and every point of it lies
// between the minor and the major semi-axis from the candidate.
TEST(GeoJson, ErrorEllipseIsCutAtTheAntimeridianAndHasThePredictedAxes) {
  Scenario scenario = AcrossTheAntimeridian();
  scenario.truth = GeoPoint{179.98, 20.0, 0.0};
  scenario.noise = NoiseSettings{1e-6, 0.05, 4};
  scenario = Simulate(scenario);
  const FixOutcome fix = RunFix(scenario);
  const MapScene scene = BuildMapScene(scenario, TraceScenarioLines(scenario), &fix);
  ASSERT_FALSE(scene.ellipses.empty());
  const PredictedError error = PredictError(scenario, *scenario.noise, fix.result.fix1);
  const double a = EllipseScale(0.95) * error.sigma.semiMajor;
  const double b = EllipseScale(0.95) * error.sigma.semiMinor;
  ASSERT_GT(a, 20000.0);
  for (const LonLat& p : scene.ellipses[0].outline) {
    const double d = DistanceBetween(fix.result.fix1, GeoPoint{p.lon, p.lat, 0.0});
    EXPECT_GT(d, 0.99 * b);
    EXPECT_LT(d, 1.01 * a);
  }
  const json document = json::parse(GeoJsonText(scene));
  int ellipses = 0;
  for (const json& feature : document.at("features")) {
    if (feature.at("properties").at("kind") != "errorEllipse") continue;
    ++ellipses;
    const json& geometry = feature.at("geometry");
    ASSERT_EQ(geometry.at("type"), "MultiLineString") << "crosses 180";
    for (const json& line : geometry.at("coordinates")) ExpectLineString(line);
  }
  EXPECT_EQ(ellipses, static_cast<int>(scene.ellipses.size()));
  EXPECT_NE(KmlText(scene).find("<name>fix1 95%</name>"), std::string::npos);
  EXPECT_NE(SvgText(scene).find("predicted 95% error ellipse"), std::string::npos);
}

TEST(XmlText, EscapesWhatMarkupWouldTakeForItsOwn) {
  EXPECT_EQ(XmlEscaped("a<b>&\"c'"), "a&lt;b&gt;&amp;&quot;c&apos;");
}

TEST(XmlText, CharactersXmlCannotCarryAreReplacedVisibly) {
  const std::string replaced = "\xEF\xBF\xBD";  // U+FFFD
  const struct {
    std::string text;
    std::string xml;
  } cases[] = {
      {std::string("a\0b", 3), "a" + replaced + "b"},
      {"a\x01\x1B[31mb", "a" + replaced + replaced + "[31mb"},
      {"a\xEF\xBF\xBE\xEF\xBF\xBF"
       "b",
       "a" + replaced + replaced + "b"},  // U+FFFE, U+FFFF
      {"a\xFF\xC3"
       "b",
       "a" + replaced + replaced + "b"},                 // not UTF-8
      {"\xED\xA0\x80", replaced + replaced + replaced},  // a surrogate
      {"tab\tline\ncr\r", "tab\tline\ncr\r"},
      {"Ume\xC3\xA5 \xE2\x82\xAC \xF0\x9F\x9B\xB0", "Ume\xC3\xA5 \xE2\x82\xAC \xF0\x9F\x9B\xB0"},
  };
  for (const auto& c : cases) EXPECT_EQ(XmlEscaped(c.text), c.xml) << c.text;
}

TEST(MapFiles, ScenarioNamesAreEscapedInKmlAndSvg) {
  MapScene scene = AntimeridianScene();
  scene.title = "<Tom & Jerry's \"test\">";
  const std::string escaped = "&lt;Tom &amp; Jerry&apos;s &quot;test&quot;&gt;";
  EXPECT_NE(KmlText(scene).find(escaped), std::string::npos);
  EXPECT_NE(SvgText(scene).find(escaped), std::string::npos);
  EXPECT_EQ(SvgText(scene).find(scene.title), std::string::npos);
}

}  // namespace
}  // namespace tuka_tool

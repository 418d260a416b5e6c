// The map files of a scenario whose window and lines cross the antimeridian:
// GeoJSON as RFC 7946 wants it, and text that XML readers accept.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "error/error_ellipse.h"
#include "error/predicted_error.h"
#include "fix/run_fix.h"
#include "fix/trace_scenario_lines.h"
#include "io/xml_text.h"
#include "maps/geojson_writer.h"
#include "maps/kml_writer.h"
#include "maps/map_scene.h"
#include "maps/svg_writer.h"
#include "model/geodesic_distance.h"
#include "model/simulate.h"
#include "scenario/tuka_scenarios.h"

namespace tuka_tool {
namespace {

using nlohmann::json;

// The fix and the lines are both worked out from the simulated scenario, since Simulate fills in
// the measurements that RunFix starts from. Each call repeats the whole chain, so a test may
// change the scene it gets without touching another test's.
MapScene AntimeridianScene() {
  const Scenario scenario = Simulate(AcrossTheAntimeridian());
  const FixOutcome fix = RunFix(scenario);
  return BuildMapScene(scenario, TraceScenarioLines(scenario), &fix);
}

// A failed ASSERT returns from this helper alone, before p[0] and p[1] are read from something
// that is no pair; the calling test goes on to its next position. The size must be exactly two, so
// a position with a height as third number fails.
void ExpectPosition(const json& p) {
  ASSERT_TRUE(p.is_array());
  ASSERT_EQ(p.size(), 2u);
  const double lon = p[0].get<double>();
  const double lat = p[1].get<double>();
  EXPECT_TRUE(lon >= -180.0 && lon <= 180.0) << lon;
  EXPECT_TRUE(lat >= -90.0 && lat <= 90.0) << lat;
}

// A step from 179 to -179 differs by 358 and fails. The same step cut at the antimeridian gives
// 179 to 180 in one line and -180 to -179 in the next, each a difference of 1.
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

// Four positions are the least a closed ring can have: a triangle with its first corner repeated
// at the end.
void ExpectRing(const json& ring) {
  ASSERT_GE(ring.size(), 4u);
  EXPECT_EQ(ring.front(), ring.back());
  // The shoelace sum in degrees: twice the signed area, positive for a counter-clockwise ring. For
  // (0,0), (1,0), (1,1), (0,0) the terms are 0, 1 and 0, so the sum is 1 for an area of a half;
  // the same ring run backwards gives -1. The sum needs the closing position, which the check
  // above has established.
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
  // A multiset, because the checks at the end count the features of each kind; for the geometry
  // types of the lines it is enough to know which ones occurred.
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
      // Every ring is held to the exterior's direction, so a polygon with a hole, which RFC 7946
      // winds clockwise, would fail here.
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
  // What the scenario fixes is counted exactly; lines and candidates depend on the tracing and the
  // fix, so they only have a lower bound.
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
  // 0.02 degrees short of 180, about 2 km at 20 N, so an outline tens of kilometres across can
  // reach over the antimeridian. Truth and noise must be set before Simulate, which makes the
  // measurements from them.
  scenario.truth = GeoPoint{179.98, 20.0, 0.0};
  scenario.noise = NoiseSettings{1e-6, 0.05, 4};
  scenario = Simulate(scenario);
  const FixOutcome fix = RunFix(scenario);
  const MapScene scene = BuildMapScene(scenario, TraceScenarioLines(scenario), &fix);
  ASSERT_FALSE(scene.ellipses.empty());
  // The expected axes are worked out here from the prediction at fix1, apart from the scene, with
  // the sigma ellipse scaled up to 95%. They are in metres, the properties of the map file in
  // kilometres.
  const PredictedError error = PredictError(scenario, *scenario.noise, fix.result.fix1);
  const double a = EllipseScale(0.95) * error.sigma.semiMajor;
  const double b = EllipseScale(0.95) * error.sigma.semiMinor;
  ASSERT_GT(a, 20000.0);
  for (const LonLat& p : scene.ellipses[0].outline) {
    const double d = GeodesicDistance(fix.result.fix1, GeoPoint{p.lon, p.lat, 0.0});
    EXPECT_GT(d, 0.99 * b);
    EXPECT_LT(d, 1.01 * a);
  }
  const json document = json::parse(GeoJsonText(scene));
  int ellipses = 0;
  for (const json& feature : document.at("features")) {
    // Each ellipse feature is compared with fix1's axes, so a scenario whose scene also drew an
    // ellipse about a different candidate would not suit this test.
    if (feature.at("properties").at("kind") != "errorEllipse") continue;
    ++ellipses;
    // An area, with the figures it was drawn from.
    const json& geometry = feature.at("geometry");
    ASSERT_EQ(geometry.at("type"), "MultiPolygon") << "crosses 180";
    for (const json& polygon : geometry.at("coordinates")) ExpectRing(polygon.at(0));
    const json& properties = feature.at("properties");
    EXPECT_EQ(properties.at("confidence"), 0.95);
    EXPECT_NEAR(properties.at("a95Km").get<double>(), a / 1000.0, 1e-9);
    EXPECT_NEAR(properties.at("b95Km").get<double>(), b / 1000.0, 1e-9);
    EXPECT_TRUE(properties.contains("orientationDeg") && properties.contains("cep95Km"));
  }
  // Together with the check above that the scene has an ellipse, this makes sure the loop did
  // compare something.
  EXPECT_EQ(ellipses, static_cast<int>(scene.ellipses.size()));
  // The candidate carries where it is, how far from the truth and its error.
  for (const json& feature : document.at("features")) {
    const json& properties = feature.at("properties");
    if (properties.at("kind") != "candidate" || properties.at("name") != "fix1") continue;
    EXPECT_NEAR(properties.at("lat").get<double>(), fix.result.fix1.lat, 1e-12);
    EXPECT_TRUE(properties.contains("height"));
    EXPECT_NEAR(properties.at("geodesicToTruthKm").get<double>(),
                GeodesicDistance(fix.result.fix1, *scenario.truth) / 1000.0, 1e-9);
    EXPECT_NEAR(properties.at("a95Km").get<double>(), a / 1000.0, 1e-9);
  }
  const std::string kml = KmlText(scene);
  EXPECT_NE(kml.find("<name>fix1</name><description>lon "), std::string::npos);
  // The line break is HTML carried as text inside the XML description, so in the file it stands
  // escaped.
  EXPECT_NE(kml.find(" (geodesic)&lt;br/&gt;95% ellipse "), std::string::npos);
  EXPECT_NE(kml.find("CEP50 "), std::string::npos);
  EXPECT_NE(KmlText(scene).find("<name>fix1 95%</name>"), std::string::npos);
  EXPECT_NE(SvgText(scene).find("predicted 95% error ellipse"), std::string::npos);
}

// The numbers of the first path after `marker` in `svg`.
std::vector<double> PathNumbers(const std::string& svg, const std::string& marker) {
  // Needs the marker in svg with a path after it. The 3 is the length of d=" and the text runs up
  // to the next quote.
  const std::size_t at = svg.find("d=\"", svg.find(marker));
  const std::string d = svg.substr(at + 3, svg.find('"', at + 3) - at - 3);
  std::vector<double> numbers;
  // Where strtod reads nothing, the character is a command letter or a comma and is stepped over;
  // otherwise the scan jumps to the end of the number. "M10 20L-3,4" gives 10, 20, -3, 4: strtod
  // itself skips the blank before 20. Either way i grows, so the loop ends.
  for (std::size_t i = 0; i < d.size();) {
    char* end = nullptr;
    const double v = std::strtod(d.c_str() + i, &end);
    if (end == d.c_str() + i) {
      ++i;
      continue;
    }
    numbers.push_back(v);
    i = static_cast<std::size_t>(end - d.c_str());
  }
  return numbers;
}

// A fix map, whole and zoomed onto a few kilometres about the fix as the
// Monte Carlo map is: land within the page (not millions of pixels off it),
// a scale bar on both, a legend of what each shows, the inset of the
// ellipse on the whole map only.
TEST(SvgMap, ShowsWhatIsOnThePageAtEveryScale) {
  // The demo's geostationary pair and its emitter, inland at 104 E 22 N.
  Scenario scenario = AcrossTheAntimeridian();
  Two(scenario).sat1 = GeostationaryAbove(110.5, 0.04, 1.2, -0.8, 3.0);
  Two(scenario).sat2 = GeostationaryAbove(113.0, -0.03, -0.9, 1.1, -2.5);
  Two(scenario).refStation = {116.3, 39.9, 50.0};
  scenario.truth = GeoPoint{104.0, 22.0, 0.0};
  scenario.noise = NoiseSettings{2e-7, 0.01, 4};
  scenario = Simulate(scenario);
  const FixOutcome fix = RunFix(scenario);
  MapScene whole = BuildMapScene(scenario, TraceScenarioLines(scenario), &fix);
  // A copy, so that the focus is set on this scene alone and both maps show the same fix. The box
  // is 0.1 degrees high, about 11 km.
  MapScene zoomed = whole;
  const GeoPoint& c = fix.result.fix1;
  zoomed.focus = SearchBox{c.lat - 0.05, c.lat + 0.05, c.lon - 0.05, c.lon + 0.05};
  struct Case {
    const char* what;
    const MapScene& scene;
    bool satellitesShown;
  };
  for (const Case& k : {Case{"whole", whole, true}, Case{"zoomed", zoomed, false}}) {
    const std::string svg = SvgText(k.scene);
    const std::vector<double> land = PathNumbers(svg, "fill=\"#e4eef7\"");
    EXPECT_FALSE(land.empty()) << k.what;
    // The numbers are x and y mixed, so one loose range serves for both.
    for (const double v : land) {
      EXPECT_TRUE(v > -100.0 && v < 3000.0) << k.what << ": land at " << v << " px";
    }
    EXPECT_TRUE(svg.find(" km at ") != std::string::npos || svg.find(" m at ") != std::string::npos)
        << k.what;
    // Comparing found with expected tests both ways: the text must be there on the whole map and
    // absent from the zoomed one.
    EXPECT_EQ(svg.find("sub-satellite point") != std::string::npos, k.satellitesShown) << k.what;
    EXPECT_EQ(svg.find("enlarged: 95% ellipse") != std::string::npos, k.satellitesShown) << k.what;
  }
  // The labels of the two sub-satellite points, a degree apart, do not share
  // a place.
  const std::string svg = SvgText(whole);
  const std::size_t sat1 = svg.find(">sat1</text>"), sat2 = svg.find(">sat2</text>");
  ASSERT_NE(sat1, std::string::npos);
  ASSERT_NE(sat2, std::string::npos);
  // rfind goes back from the label to the start of its own text element; the first 30 characters
  // of the two tags are compared in place of parsed coordinates.
  EXPECT_NE(svg.substr(svg.rfind("<text", sat1), 30), svg.substr(svg.rfind("<text", sat2), 30));
}

TEST(XmlText, EscapesWhatMarkupWouldTakeForItsOwn) {
  // All five reserved characters in one string. The ampersands that the escapes bring in must not
  // be escaped again, as in &amp;lt;.
  EXPECT_EQ(XmlEscaped("a<b>&\"c'"), "a&lt;b&gt;&amp;&quot;c&apos;");
}

TEST(XmlText, CharactersXmlCannotCarryAreReplacedVisibly) {
  const std::string replaced = "\xEF\xBF\xBD";  // U+FFFD
  // A well-formed character that XML forbids gives one replacement, whatever its length: the three
  // bytes of U+FFFE become one. Bytes that are not UTF-8 give one each, so the three of a
  // surrogate become three. The NUL case passes its length, as a plain literal would end there,
  // and some literals are split so that the b is not read as part of the hex escape.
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
  // Set after the scene is built, so the escaping has to come from the writers.
  scene.title = "<Tom & Jerry's \"test\">";
  const std::string escaped = "&lt;Tom &amp; Jerry&apos;s &quot;test&quot;&gt;";
  EXPECT_NE(KmlText(scene).find(escaped), std::string::npos);
  EXPECT_NE(SvgText(scene).find(escaped), std::string::npos);
  EXPECT_EQ(SvgText(scene).find(scene.title), std::string::npos);
}

}  // namespace
}  // namespace tuka_tool

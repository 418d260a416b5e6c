// The SVG maps say the answer: the caption holds the fix's position, its
// ellipse and CEP in metres under a kilometre, the satellites by name and
// the instant; a campaign's legend lists each set's lines under its name,
// the set's colour shared and its lines told apart by dash.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "campaign/fuse_campaign.h"
#include "campaign/parse_campaign.h"
#include "fix/run_fix.h"
#include "fix/trace_scenario_lines.h"
#include "io/read_text_file.h"
#include "maps/campaign_scene.h"
#include "maps/geojson_writer.h"
#include "maps/kml_writer.h"
#include "maps/map_scene.h"
#include "maps/svg_map_style.h"
#include "maps/svg_writer.h"
#include "maps/trace_campaign_lines_for.h"
#include "model/simulate.h"
#include "scenario/parse_scenario.h"

namespace tuka_tool {
namespace {

TEST(MapCaption, SaysThePositionEllipseSatellitesAndInstant) {
  const std::string path = std::string(TUKA_SCENARIOS_DIR) + "/two_satellites_tle.json";
  Scenario scenario = Simulate(ParseScenario(ReadTextFile(path), path, ScenarioUse::Simulation));
  scenario.noise = NoiseSettings{2e-9, 1e-4, 1, 0.0, 0.0, 0.0, 0.0};
  // Measurement noise alone, so that the ellipse's minor axis is metres.
  scenario.stateErrors.clear();
  const FixOutcome fix = RunFix(scenario);
  const MapScene scene = BuildMapScene(scenario, TraceScenarioLines(scenario), &fix);
  const std::string svg = SvgText(scene);
  for (const char* text : {"fix1: 22.000000\u00b0 N 104.000000\u00b0 E", "from the truth",
                           "95 % ellipse", "CEP50", "CEP95", "sat1 ASIASAT-LIKE 110.5E (91001)",
                           "sat2 CHINASAT-LIKE 113.0E (91002)", "instant: 2026-12-22T10:15:30Z"})
    EXPECT_NE(svg.find(text), std::string::npos) << text;
  // 2 ns and 0.1 mHz: a semi-minor axis of metres, not "0.029 km".
  EXPECT_TRUE(std::regex_search(
      svg, std::regex("95 % ellipse [0-9.]+ k?m x [0-9]+(\\.[0-9]+)? m \\(major")))
      << svg.substr(svg.find("fix1: "), 300);
}

TEST(MapCaption, CampaignLegendGroupsEachSetsLines) {
  const std::string path = std::string(TUKA_CAMPAIGNS_DIR) + "/mixed_measured.json";
  const Campaign campaign = ParseCampaign(ReadTextFile(path), path, CampaignUse::Measured);
  const CampaignFusion fusion = FuseCampaign(campaign, FusionOptions{}, path);
  const MapScene scene = BuildCampaignScene(
      campaign, TraceCampaignLinesFor(campaign, {WindowMode::Auto, 0.0}, path), fusion);
  for (std::size_t l = 0; l < scene.lines.size(); ++l) {
    const SvgLineStyle style = LineStyleOf(scene, l);
    for (std::size_t k = 0; k < l; ++k) {
      const SvgLineStyle other = LineStyleOf(scene, k);
      // A set's own colour; within a set, each line its own dash.
      EXPECT_EQ(style.colour == other.colour, scene.lines[k].group == scene.lines[l].group)
          << scene.lines[l].label << " and " << scene.lines[k].label;
      if (scene.lines[k].group == scene.lines[l].group) {
        EXPECT_NE(style.dash, other.dash);
      }
    }
  }
  const std::string svg = SvgText(scene);
  for (const MeasurementSet& set : campaign.sets)
    EXPECT_NE(svg.find("font-weight=\"bold\">" + set.name + "</text>"), std::string::npos)
        << set.name;
  EXPECT_NE(svg.find("fused fix: 21.99"), std::string::npos);
  EXPECT_NE(svg.find("5 measurement sets, 2026-12-24T08:00:00Z to"), std::string::npos);
}

// A campaign's reference emitters: a marker each, at its place, in every
// map format, with a legend entry, and their sets' lines drawn and said to
// measure them, so that no reader takes them for lines of the unknown one.
TEST(MapCaption, ReferenceEmittersAreMarkedAndTheirLinesNamed) {
  const std::string path = std::string(TUKA_CAMPAIGNS_DIR) + "/geo_references_measured.json";
  const Campaign campaign = ParseCampaign(ReadTextFile(path), path, CampaignUse::Measured);
  ASSERT_GE(campaign.references.size(), 2u);
  const CampaignFusion fusion = FuseCampaign(campaign, FusionOptions{}, path);
  const MapScene scene = BuildCampaignScene(
      campaign, TraceCampaignLinesFor(campaign, {WindowMode::Auto, 0.0}, path), fusion);
  std::vector<std::string> marked;
  for (const MapMarker& m : scene.markers) {
    if (m.kind != MarkerKind::ReferenceEmitter) continue;
    marked.push_back(m.label);
    for (const ReferenceEmitter& r : campaign.references) {
      if (r.name == m.label) {
        EXPECT_EQ(m.position.lon, r.position.lon) << m.label;
        EXPECT_EQ(m.position.lat, r.position.lat) << m.label;
      }
    }
  }
  std::vector<std::string> names;
  for (const ReferenceEmitter& r : campaign.references) names.push_back(r.name);
  EXPECT_EQ(marked, names);
  // Each line measures its set's emitter: the unknown one, or a reference.
  for (const MapLine& line : scene.lines) {
    const MeasurementSet* set = nullptr;
    for (const MeasurementSet& s : campaign.sets) set = s.name == line.group ? &s : set;
    ASSERT_NE(set, nullptr) << line.label;
    EXPECT_EQ(line.referenceEmitter,
              set->reference >= 0 ? campaign.references[set->reference].name : "")
        << line.label;
  }
  const std::string svg = SvgText(scene);
  EXPECT_NE(svg.find(">reference emitter, known place"), std::string::npos);
  EXPECT_NE(svg.find("(reference emitter " + names[0] + ")</text>"), std::string::npos);
  const nlohmann::json geojson = nlohmann::json::parse(GeoJsonText(scene));
  std::size_t points = 0, referenceLines = 0;
  for (const auto& feature : geojson["features"]) {
    points += feature["properties"]["kind"] == "referenceEmitter" ? 1 : 0;
    referenceLines += feature["properties"].contains("referenceEmitter") ? 1 : 0;
  }
  EXPECT_EQ(points, names.size());
  EXPECT_GT(referenceLines, 0u);
  const std::string kml = KmlText(scene);
  EXPECT_NE(kml.find("<Style id=\"referenceEmitter\">"), std::string::npos);
  std::size_t placemarks = 0;
  for (auto at = kml.find("<styleUrl>#referenceEmitter<"); at != std::string::npos;
       at = kml.find("<styleUrl>#referenceEmitter<", at + 1))
    ++placemarks;
  EXPECT_EQ(placemarks, names.size());
}

}  // namespace
}  // namespace tuka_tool

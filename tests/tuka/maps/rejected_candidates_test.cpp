// A candidate that failed its checks is drawn as rejected, with its reason,
// never as a candidate with an ellipse.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "fix/run_fix.h"
#include "maps/geojson_writer.h"
#include "maps/kml_writer.h"
#include "maps/map_scene.h"
#include "maps/svg_writer.h"
#include "model/simulate.h"
#include "scenario/tuka_scenarios.h"

namespace tuka_tool {
namespace {

// A geostationary pair over 13 E and 16 E whose two candidates refine to
// one crossing: fix2 is a copy of fix1.
Scenario CrossingTwice() {
  Scenario s;
  TwoSatelliteMeasurements& m = s.setup.emplace<TwoSatelliteMeasurements>();
  m.sat1 = GeostationaryAbove(13.0, 0.0, -1.765, 1.045, -0.402);
  m.sat2 = GeostationaryAbove(16.0, 0.0, -1.835, -2.373, 0.996);
  m.refStation = {10.0, 50.0, 0.0};
  m.freqTarget = 14.25e9;
  m.freqRef = 14.3e9;
  s.truth = GeoPoint{-0.755, 7.477, 0.0};
  s.noise = NoiseSettings{2e-7, 0.01, 1};
  return Simulate(s);
}

TEST(RejectedCandidates, AreDrawnAsRejectedWithTheirReason) {
  const Scenario s = CrossingTwice();
  const FixOutcome fix = RunFix(s);
  ASSERT_EQ(RejectedCandidates(fix).size(), 1u);
  const MapScene scene = BuildMapScene(s, fix.lines, &fix);
  int candidates = 0, rejected = 0;
  for (const MapMarker& m : scene.markers) {
    candidates += m.kind == MarkerKind::Candidate;
    rejected += m.kind == MarkerKind::Rejected;
  }
  EXPECT_EQ(candidates, 1);
  EXPECT_EQ(rejected, 1);
  EXPECT_EQ(scene.ellipses.size(), 1u);  // fix1's alone

  const nlohmann::json geojson = nlohmann::json::parse(GeoJsonText(scene));
  bool found = false;
  for (const nlohmann::json& f : geojson["features"]) {
    if (f["properties"]["kind"] != "rejectedCandidate") continue;
    found = true;
    EXPECT_EQ(f["properties"]["name"], "fix2 rejected");
    EXPECT_NE(f["properties"]["reason"].get<std::string>().find("a copy of fix1"),
              std::string::npos);
  }
  EXPECT_TRUE(found);
  EXPECT_NE(KmlText(scene).find("rejected: a copy of fix1"), std::string::npos);
  const std::string svg = SvgText(scene);
  EXPECT_NE(svg.find("fix2 rejected"), std::string::npos);
  EXPECT_NE(svg.find("rejected, failed its checks (fix2)"), std::string::npos);
}

}  // namespace
}  // namespace tuka_tool

// Map files of lines and windows that run past a pole: every position lies
// on the globe (latitude within +-90), a point past a pole where it really
// is, across the pole.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "maps/geojson_writer.h"
#include "maps/kml_writer.h"
#include "maps/map_scene.h"

namespace tuka_tool {
namespace {

using nlohmann::json;

// Every [lon, lat] position in a GeoJSON geometry's coordinates.
void CollectPositions(const json& coordinates, std::vector<LonLat>& positions) {
  if (coordinates.size() == 2 && coordinates[0].is_number()) {
    positions.push_back({coordinates[0].get<double>(), coordinates[1].get<double>()});
    return;
  }
  for (const json& inner : coordinates) CollectPositions(inner, positions);
}

// The positions of the GeoJSON features of one kind.
std::vector<LonLat> GeoJsonPositions(const json& document, const std::string& kind) {
  std::vector<LonLat> positions;
  for (const json& feature : document.at("features")) {
    if (feature.at("properties").at("kind") == kind) {
      CollectPositions(feature.at("geometry").at("coordinates"), positions);
    }
  }
  return positions;
}

// Every "lon,lat,height" of a KML document's coordinates.
std::vector<LonLat> KmlPositions(const std::string& kml) {
  std::vector<LonLat> positions;
  const std::regex triple(R"((-?[0-9.]+),(-?[0-9.]+),(-?[0-9.]+))");
  for (auto it = std::sregex_iterator(kml.begin(), kml.end(), triple); it != std::sregex_iterator();
       ++it) {
    positions.push_back({std::stod((*it)[1]), std::stod((*it)[2])});
  }
  return positions;
}

bool Holds(const std::vector<LonLat>& positions, const LonLat& p) {
  for (const LonLat& q : positions) {
    if (std::fabs(q.lon - p.lon) < 1e-9 && std::fabs(q.lat - p.lat) < 1e-9) return true;
  }
  return false;
}

void ExpectOnTheGlobe(const std::vector<LonLat>& positions) {
  ASSERT_FALSE(positions.empty());
  for (const LonLat& p : positions) {
    EXPECT_TRUE(p.lat >= -90.0 && p.lat <= 90.0) << p.lon << ", " << p.lat;
    EXPECT_TRUE(p.lon >= -180.0 && p.lon <= 180.0) << p.lon << ", " << p.lat;
  }
}

struct PolarCase {
  const char* name;
  SearchBox window;                    // degrees, running past a pole
  std::vector<Polyline> branches;      // as traced: latitudes beyond the pole
  std::vector<LonLat> lineExpected;    // positions the line must show
  std::vector<LonLat> windowExpected;  // positions the window must show
};

TEST(MapFilesPastAPole, FoldPositionsAcrossThePole) {
  const PolarCase cases[] = {
      {"north",
       {60.0, 100.0, -20.0, 40.0},
       {{{10.0, 88.0}, {10.0, 91.0}, {10.0, 93.0}}, {{30.0, 92.0}}},
       // Up to the pole, over it and down the meridian opposite; the lone
       // point past the pole across it.
       {{10.0, 88.0}, {10.0, 90.0}, {-170.0, 90.0}, {-170.0, 89.0}, {-170.0, 87.0}, {-150.0, 88.0}},
       // Held to the pole, and the cap across it (160 to 220 E, from 80 N).
       {{-20.0, 90.0}, {40.0, 60.0}, {160.0, 80.0}, {180.0, 90.0}, {-140.0, 80.0}}},
      {"south across the antimeridian",
       {-105.0, -60.0, 170.0, 200.0},
       {{{175.0, -95.0}, {175.0, -91.0}, {175.0, -88.0}}},
       {{-5.0, -85.0}, {-5.0, -89.0}, {-5.0, -90.0}, {175.0, -90.0}, {175.0, -88.0}},
       {{170.0, -90.0}, {-160.0, -60.0}, {-10.0, -90.0}, {20.0, -75.0}}},
  };
  for (const PolarCase& c : cases) {
    SCOPED_TRACE(c.name);
    MapScene scene;
    scene.title = c.name;
    scene.windows = {c.window};
    scene.lines.push_back({"line", "FDOA_lines", c.branches});

    const json geojson = json::parse(GeoJsonText(scene));
    const std::vector<LonLat> line = GeoJsonPositions(geojson, "line");
    const std::vector<LonLat> window = GeoJsonPositions(geojson, "window");
    ExpectOnTheGlobe(line);
    ExpectOnTheGlobe(window);
    for (const LonLat& p : c.lineExpected) EXPECT_TRUE(Holds(line, p)) << p.lon << ", " << p.lat;
    for (const LonLat& p : c.windowExpected) {
      EXPECT_TRUE(Holds(window, p)) << p.lon << ", " << p.lat;
    }

    const std::vector<LonLat> kml = KmlPositions(KmlText(scene));
    ExpectOnTheGlobe(kml);
    for (const LonLat& p : c.lineExpected) EXPECT_TRUE(Holds(kml, p)) << p.lon << ", " << p.lat;
    for (const LonLat& p : c.windowExpected) EXPECT_TRUE(Holds(kml, p)) << p.lon << ", " << p.lat;
  }
}

}  // namespace
}  // namespace tuka_tool

/*
 * Turns coverage sites into a web map by way of a MapScene. The search windows are put into the
 * scene and converted by SceneWebMap, then the window features get their names and the cells are
 * appended. The order matters: the cells need the centre longitude of the converted map, and the
 * names are kept in a list parallel to the scene's windows. Cells are merged into one feature per
 * window and outcome, which carries the shares for its popup.
 */
#include "runs/coverage_web_map.h"

#include <algorithm>
#include <string>
#include <variant>

#include "fix/scenario_windows.h"
#include "io/format_text.h"
#include "maps/map_scene.h"
#include "webmap/scene_web_map.h"
#include "webmap/web_map_features.h"

namespace tuka_tool {
namespace {

using Json = nlohmann::ordered_json;

// Ties an outcome to its texts. The keys are repeated in the legend that CoverageWebMap sets, so
// the two must agree.
struct Outcome {
  Recovery recovery;
  const char* key;   // the page's colour and legend key
  const char* name;  // in the feature's name
};

const Outcome kOutcomes[] = {{Recovery::Recovered, "recovered", "recovered"},
                             {Recovery::Ambiguous, "ambiguous", "ambiguous"},
                             {Recovery::NotRecovered, "notRecovered", "not recovered"}};

// A closed ring from the south-west corner, counter-clockwise, with the first point repeated at
// the end. Both sides are measured from one longitude, so a cell about 179.5 with step 2 runs from
// 178.5 to 180.5 and isn't split. Latitudes stop at the poles: 89.5 with step 2 spans 88.5 to 90.
Json CellRing(const GeoPoint& emitter, double step, double centre) {
  const double lon = LongitudeNear(emitter.lon, centre), h = 0.5 * step;
  const double south = std::max(emitter.lat - h, -90.0), north = std::min(emitter.lat + h, 90.0);
  return PolygonGeometry({{lon - h, south},
                          {lon + h, south},
                          {lon + h, north},
                          {lon - h, north},
                          {lon - h, south}})["coordinates"];
}

void AddCells(const std::vector<CoverageSite>& sites, double step, bool automatic, WebMap& map) {
  const char* window = automatic ? "auto window" : "specified window";
  for (const Outcome& outcome : kOutcomes) {
    Json polygons = Json::array();
    for (const CoverageSite& site : sites) {
      if ((automatic ? site.automatic : site.specified) != outcome.recovery) continue;
      polygons.push_back(CellRing(site.emitter, step, map.centreLon));
    }
    // An outcome without cells gets no feature. Past this point there is at least one site, so the
    // share below never divides by zero.
    if (polygons.empty()) continue;
    // Taken now because the array is moved into the feature next.
    const std::size_t cells = polygons.size();
    Json feature = WebFeature("coverageCell", std::string(window) + ": " + outcome.name,
                              std::string("coverage, ") + window,
                              Json{{"type", "MultiPolygon"}, {"coordinates", std::move(polygons)}});
    Json& p = feature["properties"];
    p["outcome"] = outcome.key;
    p["cells"] = cells;
    p["popup"] =
        Json::array({Json::array({"emitters", Format("%zu of %zu", cells, sites.size())}),
                     Json::array({"share", Format("%.1f %%", 100.0 * cells / sites.size())})});
    if (automatic) p["hidden"] = true;
    map.features.push_back(std::move(feature));
  }
}

}  // namespace

WebMap CoverageWebMap(const Scenario& scenario, double step,
                      const std::vector<CoverageSite>& sites) {
  const ScenarioWindows specified = WindowsFor(scenario, WindowChoice{});
  const ScenarioWindows automatic = WindowsFor(scenario, WindowChoice{WindowMode::Auto, 0.0});
  MapScene scene = BuildMapScene(scenario, {}, nullptr);
  scene.title += ": where a fix recovers the emitter";
  // The auto window first, the map being centred on it; then the specified
  // ones (one satellite: each line's own), each once.
  std::vector<std::string> names;
  // Merges only exactly equal boxes, joining their names, as in "auto window and specified
  // window". An index into scene.windows is also used on names, so the scene must hold no windows
  // before the first add.
  const auto add = [&](const SearchBox& box, const std::string& name) {
    for (std::size_t i = 0; i < scene.windows.size(); ++i) {
      const SearchBox& w = scene.windows[i];
      if (w.latMin == box.latMin && w.latMax == box.latMax && w.lonMin == box.lonMin &&
          w.lonMax == box.lonMax) {
        names[i] += " and " + name;
        return;
      }
    }
    scene.windows.push_back(box);
    names.push_back(name);
  };
  add(automatic.lineB, "auto window");
  if (std::holds_alternative<TwoSatelliteMeasurements>(scenario.setup)) {
    add(specified.lineB, "specified window");
  } else {
    add(specified.lineA, "specified window, epochs 0-1");
    add(specified.lineB, "specified window, epochs 0-2");
  }
  WebMap map = SceneWebMap(scene, scenario);
  // AddSceneFeatures names them "window" or "window N", in this order.
  std::size_t next = 0;
  for (Json& feature : map.features) {
    // Needs no more window features than there are names; merged boxes count once in both.
    if (feature["properties"]["kind"] == "window") feature["properties"]["name"] = names[next++];
  }
  AddCells(sites, step, false, map);
  AddCells(sites, step, true, map);
  map.legend = {
      {"recovered", Format("recovered (a candidate within %.0f km)", RECOVERED_WITHIN_M / 1000.0)},
      {"ambiguous",
       Format("ambiguous (another solution within %.0f km)", AMBIGUOUS_WITHIN_M / 1000.0)},
      {"notRecovered", "not recovered"}};
  return map;
}

}  // namespace tuka_tool

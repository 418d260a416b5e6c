/*
 * Assembles the HTML map's content from a scene and its scenario: title, centre and starting view
 * first, then the scene's features, the satellites' horizons and the scatter. The centre must be
 * set before any features are added, since they are placed by it.
 */
#include "webmap/scene_web_map.h"

#include "webmap/horizon_features.h"
#include "webmap/scene_features.h"
#include "webmap/web_map_features.h"

namespace tuka_tool {

WebMap SceneWebMap(const MapScene& scene, const Scenario& scenario) {
  WebMap map;
  map.title = scene.title;
  map.centreLon = SceneCentre(scene);
  map.startAtFocus = scene.focus.has_value();
  AddSceneFeatures(scene, scenario, map);
  AddHorizonFeatures(scenario, map);
  AddScatterFeatures(scene, map);
  return map;
}

void AddScatterFeatures(const MapScene& scene, WebMap& map) {
  for (std::size_t i = 0; i < scene.scatter.size(); ++i) {
    const LonLat& p = scene.scatter[i];
    // Names count from one: the first scatter point is "trial 1".
    nlohmann::ordered_json feature =
        WebFeature("trialFix", "trial " + std::to_string(i + 1), "trial fixes",
                   PointGeometry({LongitudeNear(p.lon, map.centreLon), p.lat}));
    feature["properties"]["focus"] = true;
    map.features.push_back(std::move(feature));
  }
}

}  // namespace tuka_tool

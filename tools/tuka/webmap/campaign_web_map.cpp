#include "webmap/campaign_web_map.h"

#include "scenario/scenario.h"
#include "webmap/scene_features.h"
#include "webmap/scene_web_map.h"

namespace tuka_tool {

WebMap CampaignWebMap(const MapScene& scene, const std::optional<GeoPoint>& truth) {
  WebMap map;
  map.title = scene.title;
  map.centreLon = SceneCentre(scene);
  map.startAtFocus = true;
  // The scene carries the fix's error; the scenario only the truth.
  Scenario truthOnly;
  truthOnly.truth = truth;
  AddSceneFeatures(scene, truthOnly, map);
  AddScatterFeatures(scene, map);
  return map;
}

}  // namespace tuka_tool

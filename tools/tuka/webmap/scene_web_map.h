// The HTML map of a map scene: what its SVG and GeoJSON maps show, and what
// an interactive map adds.
#pragma once

#include "maps/map_scene.h"
#include "scenario/scenario.h"
#include "webmap/web_map.h"

namespace tuka_tool {

// The scene's features (AddSceneFeatures), the satellites' horizons, and the
// scene's scatter as "trialFix" points (layer "trial fixes", part of the
// fix the page zooms to). A scene with a focus box starts at the fix.
// `scenario` is the one the scene was built from.
WebMap SceneWebMap(const MapScene& scene, const Scenario& scenario);

// The scene's scatter as "trialFix" points (layer "trial fixes", part of
// the fix the page zooms to).
void AddScatterFeatures(const MapScene& scene, WebMap& map);

}  // namespace tuka_tool

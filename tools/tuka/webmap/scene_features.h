// The features of a map scene for a WebMap: the same features as the
// scene's GeoJSON (one per window, per branch of a line, per ellipse and per
// marker, with the same "kind" and "name"), but with longitudes kept
// continuous about the map's centre rather than cut at the antimeridian.
#pragma once

#include "maps/map_scene.h"
#include "scenario/scenario.h"
#include "webmap/web_map.h"

namespace tuka_tool {

// The longitude the scene's map is centred on: the middle of its first
// window, else its first marker's, else 0.
double SceneCentre(const MapScene& scene);

// Appends the scene's features to `map.features`, unwrapped about
// map.centreLon, each marker with a popup of its position; a candidate's
// adds its distance to the scenario's truth and, when the scenario gives
// noise, its predicted error, whose 50 % ellipse joins the 95 % ones of the
// scene. Layers: "scanned window", one per line (its label), "95 % error
// ellipses", "50 % error ellipses", "candidates", "truth", "sub-satellite
// points" and "reference station".
void AddSceneFeatures(const MapScene& scene, const Scenario& scenario, WebMap& map);

// The layer-switch entry of a marker kind.
const char* MarkerLayerName(MarkerKind kind);

}  // namespace tuka_tool

// The map files a command was asked for (--geojson, --kml, --svg).
#pragma once

#include <string>
#include <vector>

#include "maps/map_scene.h"

namespace tuka_tool {

struct MapOutputs {
  std::string geojson;  // empty: not wanted
  std::string kml;
  std::string svg;
};

// Writes each wanted file atomically and returns their paths, in the order
// GeoJSON, KML, SVG. Throws InputError when one cannot be written.
std::vector<std::string> WriteMapOutputs(const MapScene& scene, const MapOutputs& outputs);

}  // namespace tuka_tool

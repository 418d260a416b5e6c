// The map files a command was asked for (--geojson, --kml, --svg, --html).
#pragma once

#include <string>
#include <vector>

#include "maps/map_scene.h"

namespace tuka_tool {

struct MapOutputs {
  std::string geojson;  // empty: not wanted
  std::string kml;
  std::string svg;
  std::string html;  // the interactive page, which webmap/map_files writes
};

// Writes each wanted GeoJSON, KML and SVG file atomically and returns their
// paths, in that order. Throws InputError when one cannot be written.
std::vector<std::string> WriteMapOutputs(const MapScene& scene, const MapOutputs& outputs);

}  // namespace tuka_tool

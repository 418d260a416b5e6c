// The map files a command was asked for (--geojson, --kml, --svg).
#pragma once

#include <string>
#include <vector>

#include "io/atomic_file.h"
#include "maps/map_scene.h"

namespace tuka_tool {

struct MapOutputs {
  std::string geojson;  // empty: not wanted
  std::string kml;
  std::string svg;
};

// The paths of the wanted files, in the order GeoJSON, KML, SVG.
std::vector<std::string> MapOutputPaths(const MapOutputs& outputs);

// The wanted files with their text, in the same order, for a run's
// WriteFilesTogether.
std::vector<OutputFile> MapFiles(const MapScene& scene, const MapOutputs& outputs);

// Writes the wanted files together (all or none) and returns their paths.
// Throws InputError when one cannot be written.
std::vector<std::string> WriteMapOutputs(const MapScene& scene, const MapOutputs& outputs);

}  // namespace tuka_tool

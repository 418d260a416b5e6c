// The map files a command was asked for (--geojson, --kml, --svg, --html).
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
  std::string html;  // the interactive page, which webmap/map_files writes
};

// The paths of the wanted files, in the order GeoJSON, KML, SVG, HTML.
std::vector<std::string> MapOutputPaths(const MapOutputs& outputs);

// The wanted GeoJSON, KML and SVG files with their text, in that order, for
// a run's WriteFilesTogether (the HTML page is webmap's: MapAndPageFiles).
std::vector<OutputFile> MapFiles(const MapScene& scene, const MapOutputs& outputs);

// Writes the wanted files together (all or none) and returns their paths.
// Throws InputError when one cannot be written.
std::vector<std::string> WriteMapOutputs(const MapScene& scene, const MapOutputs& outputs);

}  // namespace tuka_tool

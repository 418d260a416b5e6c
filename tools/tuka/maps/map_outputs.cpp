/*
 * Gathers the requested paths and renders the scene once per GeoJSON, KML or SVG path that is not
 * empty. WriteMapOutputs hands those texts to WriteFilesTogether as one batch, then reports the
 * paths; an HTML path is reported too, though its text is not produced here.
 */
#include "maps/map_outputs.h"

#include "maps/geojson_writer.h"
#include "maps/kml_writer.h"
#include "maps/svg_writer.h"

namespace tuka_tool {

std::vector<std::string> MapOutputPaths(const MapOutputs& outputs) {
  std::vector<std::string> paths;
  for (const std::string* path : {&outputs.geojson, &outputs.kml, &outputs.svg, &outputs.html}) {
    if (!path->empty()) paths.push_back(*path);
  }
  return paths;
}

std::vector<OutputFile> MapFiles(const MapScene& scene, const MapOutputs& outputs) {
  std::vector<OutputFile> files;
  if (!outputs.geojson.empty()) files.push_back({outputs.geojson, GeoJsonText(scene)});
  if (!outputs.kml.empty()) files.push_back({outputs.kml, KmlText(scene)});
  if (!outputs.svg.empty()) files.push_back({outputs.svg, SvgText(scene)});
  return files;
}

std::vector<std::string> WriteMapOutputs(const MapScene& scene, const MapOutputs& outputs) {
  WriteFilesTogether(MapFiles(scene, outputs));
  return MapOutputPaths(outputs);
}

}  // namespace tuka_tool

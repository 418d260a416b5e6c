#include "maps/map_outputs.h"

#include "io/atomic_file.h"
#include "maps/geojson_writer.h"
#include "maps/kml_writer.h"
#include "maps/svg_writer.h"

namespace tuka_tool {

std::vector<std::string> WriteMapOutputs(const MapScene& scene, const MapOutputs& outputs) {
  std::vector<std::string> written;
  if (!outputs.geojson.empty()) {
    WriteFileAtomically(outputs.geojson, GeoJsonText(scene));
    written.push_back(outputs.geojson);
  }
  if (!outputs.kml.empty()) {
    WriteFileAtomically(outputs.kml, KmlText(scene));
    written.push_back(outputs.kml);
  }
  if (!outputs.svg.empty()) {
    WriteFileAtomically(outputs.svg, SvgText(scene));
    written.push_back(outputs.svg);
  }
  return written;
}

}  // namespace tuka_tool

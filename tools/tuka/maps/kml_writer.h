// A map scene as a KML 2.2 document, for Google Earth and other viewers.
#pragma once

#include <string>

#include "maps/map_scene.h"

namespace tuka_tool {

// The same content as GeoJsonText: the window(s) as polygons, the branches of
// each line as LineStrings in that line's colour (cut at the antimeridian),
// the markers as Placemarks.
std::string KmlText(const MapScene& scene);

}  // namespace tuka_tool

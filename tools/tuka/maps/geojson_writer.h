// A map scene as an RFC 7946 GeoJSON FeatureCollection.
#pragma once

#include <string>

#include "maps/map_scene.h"

namespace tuka_tool {

// The window(s) as Polygon (MultiPolygon where a window crosses the
// antimeridian), each branch of each line as a LineString (MultiLineString
// where it crosses the antimeridian; Point for a branch of one sample), the
// markers as Points. Longitudes in [-180, 180]; every feature carries "kind"
// and "name" properties.
std::string GeoJsonText(const MapScene& scene);

}  // namespace tuka_tool

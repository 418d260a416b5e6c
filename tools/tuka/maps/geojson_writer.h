// A map scene as an RFC 7946 GeoJSON FeatureCollection.
#pragma once

#include <string>

#include "maps/map_scene.h"

namespace tuka_tool {

// The window(s) as Polygon (MultiPolygon where a window crosses the
// antimeridian), each branch of each line as a LineString (MultiLineString
// where it crosses the antimeridian; Point for a branch of one sample), the
// error ellipses as Polygons (MultiPolygon across the antimeridian), the
// markers as Points. Longitudes in [-180, 180]; every feature carries "kind"
// and "name" properties. An ellipse carries its centre, "confidence" and the
// figures of ErrorEllipseJson; a marker its "lon", "lat" and "height", and a
// candidate also "geodesicToTruthKm" (with a truth) and "confidence" and the
// ErrorEllipseJson figures (with noise).
std::string GeoJsonText(const MapScene& scene);

}  // namespace tuka_tool

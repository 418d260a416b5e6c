// Building blocks of a WebMap's features: GeoJSON geometries whose
// longitudes are moved by whole turns next to the map's centre.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "lon_lat.h"

namespace tuka_tool {

// `lon` moved by whole turns to within half a turn of `centreLon` (degrees).
double LongitudeNear(double lon, double centreLon);

// `line` moved by one whole number of turns so that the middle of its
// longitudes lies within half a turn of `centreLon`; they stay continuous.
Polyline PolylineNear(const Polyline& line, double centreLon);

// Geometries with longitudes as given (not wrapped), to 1e-7 degree.
nlohmann::ordered_json PointGeometry(const LonLat& point);
// A LineString, or a Point for a line of one point.
nlohmann::ordered_json LineGeometry(const Polyline& line);
// A Polygon of one closed ring.
nlohmann::ordered_json PolygonGeometry(const Polyline& ring);

// A Feature with "kind", "name" and "layer" properties.
nlohmann::ordered_json WebFeature(const std::string& kind, const std::string& name,
                                  const std::string& layer, nlohmann::ordered_json geometry);

}  // namespace tuka_tool

// Building blocks of a WebMap's features: GeoJSON geometries whose
// longitudes are moved by whole turns next to the map's centre.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "DLL_TUKA.h"
#include "maps/lon_lat.h"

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
// A traced line as drawn, its points moved next to `centreLon` (degrees). A
// window that runs past a pole has the line traced at latitudes beyond 90:
// such a point (lon, 90 + d) is the point (lon + 180, 90 - d) across the
// pole, and is drawn there, the line running to the pole and back out the
// other side (FoldAcrossPoles). A LineString, a MultiLineString for a line
// across a pole, or a Point for a line of one point.
nlohmann::ordered_json TracedLineGeometry(const Polyline& line, double centreLon);

// A window as drawn: its rectangle held to +-90 and, for a part beyond a
// pole, that part across the pole (WindowAcrossPoles; a Polygon, or a
// MultiPolygon).
nlohmann::ordered_json WindowGeometry(const SearchBox& box, double centreLon);

// A Polygon of one closed ring.
nlohmann::ordered_json PolygonGeometry(const Polyline& ring);

// A Feature with "kind", "name" and "layer" properties.
nlohmann::ordered_json WebFeature(const std::string& kind, const std::string& name,
                                  const std::string& layer, nlohmann::ordered_json geometry);

}  // namespace tuka_tool

/*
 * Builds the GeoJSON pieces that the web map's features are made of. Traced lines and windows are
 * first split at the poles, then each part is moved by whole turns next to the map's centre and
 * written without wrapping. The functions that take no centre write longitudes as they get them,
 * so their callers do the moving.
 */
#include "webmap/web_map_features.h"

#include <cmath>
#include <vector>

#include "maps/across_poles.h"

namespace tuka_tool {
namespace {

using Json = nlohmann::ordered_json;

// Seven decimals are about 1 cm of latitude: 12.34567891 becomes 12.3456789.
double Rounded(double degrees) { return std::round(degrees * 1e7) / 1e7; }

Json Position(const LonLat& p) { return Json::array({Rounded(p.lon), Rounded(p.lat)}); }

Json Positions(const Polyline& line) {
  Json positions = Json::array();
  for (const LonLat& p : line) positions.push_back(Position(p));
  return positions;
}

}  // namespace

double LongitudeNear(double lon, double centreLon) {
  // For lon -170 and centre 180, 350 / 360 rounds to 1, which gives 190.
  return lon + 360.0 * std::round((centreLon - lon) / 360.0);
}

Polyline PolylineNear(const Polyline& line, double centreLon) {
  if (line.empty()) return line;
  double west = line.front().lon, east = west;
  for (const LonLat& p : line) {
    // std::fmin and std::fmax pass over a NaN when the other argument is a number, so one such
    // point does not spoil the extent.
    west = std::fmin(west, p.lon);
    east = std::fmax(east, p.lon);
  }
  const double middle = 0.5 * (west + east);
  // One shift serves the whole line: about centre 0, longitudes 179 and 181 become -181 and -179,
  // where moving each alone would tear them apart into 179 and -179.
  const double shift = LongitudeNear(middle, centreLon) - middle;
  Polyline moved = line;
  for (LonLat& p : moved) p.lon += shift;
  return moved;
}

Json PointGeometry(const LonLat& point) {
  return Json{{"type", "Point"}, {"coordinates", Position(point)}};
}

Json LineGeometry(const Polyline& line) {
  // GeoJSON requires at least two positions in a LineString.
  if (line.size() == 1) return PointGeometry(line.front());
  return Json{{"type", "LineString"}, {"coordinates", Positions(line)}};
}

Json TracedLineGeometry(const Polyline& line, double centreLon) {
  std::vector<Polyline> runs = FoldAcrossPoles(line);
  // Each run is placed by its own middle, as the part across a pole lies half a turn from the
  // rest.
  for (Polyline& run : runs) run = PolylineNear(run, centreLon);
  if (runs.size() <= 1) return LineGeometry(runs.empty() ? Polyline{} : runs.front());
  Json lines = Json::array();
  for (const Polyline& run : runs) lines.push_back(Positions(run));
  return Json{{"type", "MultiLineString"}, {"coordinates", lines}};
}

Json WindowGeometry(const SearchBox& box, double centreLon) {
  std::vector<Polyline> rings;
  for (const SearchBox& part : WindowAcrossPoles(box)) {
    // Counter-clockwise from the south-west corner, with the first corner repeated to close the
    // ring, as GeoJSON has it for an outer ring.
    rings.push_back(PolylineNear({{part.lonMin, part.latMin},
                                  {part.lonMax, part.latMin},
                                  {part.lonMax, part.latMax},
                                  {part.lonMin, part.latMax},
                                  {part.lonMin, part.latMin}},
                                 centreLon));
  }
  if (rings.size() == 1) return PolygonGeometry(rings[0]);
  Json polygons = Json::array();
  // The extra array is needed because each member of a MultiPolygon is itself a list of rings.
  for (const Polyline& r : rings) polygons.push_back(Json::array({Positions(r)}));
  return Json{{"type", "MultiPolygon"}, {"coordinates", polygons}};
}

Json PolygonGeometry(const Polyline& ring) {
  return Json{{"type", "Polygon"}, {"coordinates", Json::array({Positions(ring)})}};
}

Json WebFeature(const std::string& kind, const std::string& name, const std::string& layer,
                Json geometry) {
  return Json{{"type", "Feature"},
              {"properties", {{"kind", kind}, {"name", name}, {"layer", layer}}},
              {"geometry", std::move(geometry)}};
}

}  // namespace tuka_tool

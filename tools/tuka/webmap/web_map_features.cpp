#include "webmap/web_map_features.h"

#include <cmath>

namespace tuka_tool {
namespace {

using Json = nlohmann::ordered_json;

double Rounded(double degrees) { return std::round(degrees * 1e7) / 1e7; }

Json Position(const LonLat& p) { return Json::array({Rounded(p.lon), Rounded(p.lat)}); }

Json Positions(const Polyline& line) {
  Json positions = Json::array();
  for (const LonLat& p : line) positions.push_back(Position(p));
  return positions;
}

}  // namespace

double LongitudeNear(double lon, double centreLon) {
  return lon + 360.0 * std::round((centreLon - lon) / 360.0);
}

Polyline PolylineNear(const Polyline& line, double centreLon) {
  if (line.empty()) return line;
  double west = line.front().lon, east = west;
  for (const LonLat& p : line) {
    west = std::fmin(west, p.lon);
    east = std::fmax(east, p.lon);
  }
  const double middle = 0.5 * (west + east);
  const double shift = LongitudeNear(middle, centreLon) - middle;
  Polyline moved = line;
  for (LonLat& p : moved) p.lon += shift;
  return moved;
}

Json PointGeometry(const LonLat& point) {
  return Json{{"type", "Point"}, {"coordinates", Position(point)}};
}

Json LineGeometry(const Polyline& line) {
  if (line.size() == 1) return PointGeometry(line.front());
  return Json{{"type", "LineString"}, {"coordinates", Positions(line)}};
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

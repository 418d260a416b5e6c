#include "webmap/web_map_features.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

Json TracedLineGeometry(const Polyline& line, double centreLon) {
  // Runs of points on one side of each pole, each run ending on the pole
  // where the line crosses it.
  std::vector<Polyline> runs(1);
  int side = 0;  // +1 past the north pole, -1 past the south pole, 0 neither
  for (const LonLat& p : line) {
    const int beyond = p.lat > 90.0 ? 1 : (p.lat < -90.0 ? -1 : 0);
    const LonLat q = beyond == 0 ? p : LonLat{p.lon + 180.0, beyond * 180.0 - p.lat};
    if (beyond != side && !runs.back().empty()) {
      const double pole = beyond != 0 ? 90.0 * beyond : 90.0 * side;
      runs.back().push_back({runs.back().back().lon, pole});
      runs.push_back({{q.lon, pole}});
    }
    side = beyond;
    runs.back().push_back(q);
  }
  for (Polyline& run : runs) run = PolylineNear(run, centreLon);
  if (runs.size() == 1) return LineGeometry(runs.front());
  Json lines = Json::array();
  for (const Polyline& run : runs) lines.push_back(Positions(run));
  return Json{{"type", "MultiLineString"}, {"coordinates", lines}};
}

Json WindowGeometry(const SearchBox& box, double centreLon) {
  const auto ring = [](double west, double east, double south, double north) {
    return Polyline{{west, south}, {east, south}, {east, north}, {west, north}, {west, south}};
  };
  std::vector<Polyline> rings = {
      ring(box.lonMin, box.lonMax, std::max(box.latMin, -90.0), std::min(box.latMax, 90.0))};
  if (box.latMax > 90.0) {
    rings.push_back(ring(box.lonMin + 180.0, box.lonMax + 180.0, 180.0 - box.latMax, 90.0));
  }
  if (box.latMin < -90.0) {
    rings.push_back(ring(box.lonMin + 180.0, box.lonMax + 180.0, -90.0, -180.0 - box.latMin));
  }
  if (rings.size() == 1) return PolygonGeometry(PolylineNear(rings[0], centreLon));
  Json polygons = Json::array();
  for (const Polyline& r : rings) {
    polygons.push_back(Json::array({Positions(PolylineNear(r, centreLon))}));
  }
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

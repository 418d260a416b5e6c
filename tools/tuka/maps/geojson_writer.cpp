/*
 * Turns a map scene into GeoJSON text. Windows, line branches, ellipses and markers are visited in
 * that order, and each becomes a Feature that pairs properties with a geometry. The geometry
 * helpers first have the shape cut or folded by the pole and antimeridian functions, then choose
 * the single or the Multi type by the number of pieces. The JSON type keeps insertion order, so
 * keys appear in the order they are set here.
 */
#include "maps/geojson_writer.h"

#include <nlohmann/json.hpp>

#include "error/error_ellipse_json.h"
#include "maps/across_poles.h"
#include "maps/antimeridian.h"

namespace tuka_tool {
namespace {

using Json = nlohmann::ordered_json;

// GeoJSON puts longitude before latitude.
Json Position(const LonLat& p) { return Json::array({p.lon, p.lat}); }

Json Positions(const Polyline& line) {
  Json positions = Json::array();
  for (const LonLat& p : line) positions.push_back(Position(p));
  return positions;
}

Json Feature(Json properties, Json geometry) {
  return Json{{"type", "Feature"},
              {"properties", std::move(properties)},
              {"geometry", std::move(geometry)}};
}

// The window held to +-90 and, past a pole, its cap across the pole.
Json WindowGeometry(const SearchBox& box) {
  const std::vector<Polyline> rings = WrappedWindowRings(box);
  if (rings.size() == 1) {
    // A polygon's coordinates are a list of rings, so even a lone outer ring sits in an array of
    // its own.
    return Json{{"type", "Polygon"}, {"coordinates", Json::array({Positions(rings[0])})}};
  }
  Json polygons = Json::array();
  // Each ring becomes a separate polygon; listed together in one polygon, the second ring would
  // count as a hole in the first.
  for (const Polyline& ring : rings) polygons.push_back(Json::array({Positions(ring)}));
  return Json{{"type", "MultiPolygon"}, {"coordinates", polygons}};
}

// Polygon, or MultiPolygon where the ring crosses the antimeridian.
Json RingGeometry(const Polyline& ring) {
  const std::vector<Polyline> rings = RingsAtAntimeridian(ring);
  if (rings.size() == 1) {
    return Json{{"type", "Polygon"}, {"coordinates", Json::array({Positions(rings[0])})}};
  }
  Json polygons = Json::array();
  for (const Polyline& r : rings) polygons.push_back(Json::array({Positions(r)}));
  return Json{{"type", "MultiPolygon"}, {"coordinates", polygons}};
}

// A marker's own figures: its position, and for a candidate its geodesic
// distance to the truth and its predicted error.
Json MarkerProperties(const MapMarker& marker) {
  const GeoPoint& p = marker.position;
  Json properties{{"kind", MarkerKindName(marker.kind)},
                  {"name", marker.label},
                  {"lon", WrapLongitude(p.lon)},
                  {"lat", p.lat},
                  {"height", p.height}};
  if (!marker.reason.empty()) properties["reason"] = marker.reason;
  // The distance and the error are optional: a marker without them lacks these keys instead of
  // carrying null. 12500 m is written as 12.5.
  if (marker.toTruthM) properties["geodesicToTruthKm"] = *marker.toTruthM / 1000.0;
  if (marker.error) {
    properties["confidence"] = 0.95;
    // update() merges the ellipse figures into the same object and would overwrite a key of the
    // same name set before it.
    properties.update(ErrorEllipseJson(*marker.error));
  }
  return properties;
}

// Past a pole the branch is folded across it.
Json BranchGeometry(const Polyline& branch) {
  const std::vector<Polyline> pieces = WrappedLinePieces(branch);
  // The test is on the branch and not on its pieces, because a LineString needs two positions. The
  // point is taken from pieces[0], so it is the folded one.
  if (branch.size() == 1) {
    return Json{{"type", "Point"}, {"coordinates", Position(pieces[0][0])}};
  }
  if (pieces.size() == 1) {
    return Json{{"type", "LineString"}, {"coordinates", Positions(pieces[0])}};
  }
  Json lines = Json::array();
  for (const Polyline& piece : pieces) lines.push_back(Positions(piece));
  return Json{{"type", "MultiLineString"}, {"coordinates", lines}};
}

}  // namespace

std::string GeoJsonText(const MapScene& scene) {
  Json features = Json::array();
  for (std::size_t w = 0; w < scene.windows.size(); ++w) {
    const SearchBox& box = scene.windows[w];
    features.push_back(
        Feature({{"kind", "window"},
                 {"name", scene.windows.size() == 1 ? std::string("window")
                                                    : "window " + std::to_string(w + 1)},
                 {"latMin", box.latMin},
                 {"latMax", box.latMax},
                 {"lonMin", box.lonMin},
                 {"lonMax", box.lonMax}},
                WindowGeometry(box)));
  }
  for (const MapLine& line : scene.lines) {
    // Each branch is its own feature, numbered from 1 within its line; the shared name and export
    // tie the branches of a line together.
    for (std::size_t b = 0; b < line.branches.size(); ++b) {
      Json properties{
          {"kind", "line"}, {"name", line.label}, {"export", line.exportName}, {"branch", b + 1}};
      if (!line.referenceEmitter.empty()) properties["referenceEmitter"] = line.referenceEmitter;
      features.push_back(Feature(properties, BranchGeometry(line.branches[b])));
    }
  }
  for (const MapEllipse& ellipse : scene.ellipses) {
    Json properties{{"kind", "errorEllipse"},
                    {"name", ellipse.label},
                    {"centreLon", WrapLongitude(ellipse.centre.lon)},
                    {"centreLat", ellipse.centre.lat},
                    {"confidence", ellipse.probability}};
    properties.update(ErrorEllipseJson(ellipse.error));
    // The outline goes in with longitudes that may run past 180, and RingGeometry does the
    // cutting; only the centre above is wrapped directly.
    features.push_back(Feature(std::move(properties), RingGeometry(ellipse.outline)));
  }
  for (const MapMarker& marker : scene.markers) {
    const GeoPoint& p = marker.position;
    features.push_back(
        Feature(MarkerProperties(marker),
                Json{{"type", "Point"}, {"coordinates", Position({WrapLongitude(p.lon), p.lat})}}));
  }
  Json collection{{"type", "FeatureCollection"}, {"name", scene.title}, {"features", features}};
  // dump() without an indent puts everything on one line, and it throws if a string is not valid
  // UTF-8.
  return collection.dump() + "\n";
}

}  // namespace tuka_tool

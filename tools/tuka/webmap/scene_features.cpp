/*
 * Turns a map scene into GeoJSON features for the HTML map, appended in the order windows, line
 * branches, ellipses, markers. Geometries are placed by whole turns next to map.centreLon, so the
 * caller must set that first; SceneCentre gives the value for it. AddSceneFeatures appends the
 * other features itself but leaves candidates to AddCandidate, which appends the marker and, where
 * the scene has no 50 % ellipse for it, one computed from its error.
 */
#include "webmap/scene_features.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "error/predicted_error.h"
#include "io/format_text.h"
#include "maps/ellipse_outline.h"
#include "maps/svg_map_style.h"
#include "webmap/candidate_figures.h"
#include "webmap/web_map_features.h"

namespace tuka_tool {
namespace {

using Json = nlohmann::ordered_json;

// A candidate's feature with its figures, and its 50 % ellipse when the
// scenario gives noise.
void AddCandidate(const MapMarker& marker, const Scenario& scenario, const MapScene& scene,
                  Json& feature, WebMap& map) {
  const GeoPoint& c = marker.position;
  feature["properties"]["focus"] = true;
  // The error the scene carries (a campaign's fused fix has no scenario
  // noise), else the one the scenario's noise predicts.
  std::optional<PredictedError> error = marker.error;
  if (!error && scenario.noise) error = PredictError(scenario, *scenario.noise, c);
  feature["properties"]["popup"] = CandidateFigures(c, scenario.truth, error ? &*error : nullptr);
  // The feature is moved from here, so neither this function nor its caller may use it afterwards;
  // the ellipse below is a feature of its own.
  map.features.push_back(std::move(feature));
  bool drawn = false;  // the scene's own 50 % ellipse of the marker
  // The match is by label text: a marker "A" counts as drawn when the scene holds an ellipse
  // labelled "A 50%". A change of that suffix on one side only would draw the ellipse twice.
  for (const MapEllipse& e : scene.ellipses) drawn = drawn || e.label == marker.label + " 50%";
  // A non-finite semi-major axis has no outline to draw, so the marker then stands without an
  // ellipse.
  if (error && !drawn && std::isfinite(error->sigma.semiMajor)) {
    Json ellipse =
        WebFeature("errorEllipse", marker.label + " 50%", "50 % error ellipses",
                   PolygonGeometry(PolylineNear(EllipseOutline(c, *error, 0.5), map.centreLon)));
    ellipse["properties"]["probability"] = 0.5;
    ellipse["properties"]["focus"] = true;
    map.features.push_back(std::move(ellipse));
  }
}

}  // namespace

const char* MarkerLayerName(MarkerKind kind) {
  switch (kind) {
    case MarkerKind::SubSatellitePoint:
      return "sub-satellite points";
    case MarkerKind::ReferenceStation:
      return "reference station";
    case MarkerKind::Candidate:
      return "candidates";
    case MarkerKind::Truth:
      return "truth";
    case MarkerKind::Rejected:
      return "rejected candidates";
    case MarkerKind::ReferenceEmitter:
      return "reference emitters";
  }
  // Reached by a value that no case above lists; without a default label, compilers can warn of an
  // enumerator left out.
  return "";
}

double SceneCentre(const MapScene& scene) {
  if (!scene.windows.empty()) {
    // The plain mean relies on longitudes that run on past 180: 170 to 190 gives 180.
    return 0.5 * (scene.windows.front().lonMin + scene.windows.front().lonMax);
  }
  if (!scene.markers.empty()) return scene.markers.front().position.lon;
  return 0.0;
}

void AddSceneFeatures(const MapScene& scene, const Scenario& scenario, WebMap& map) {
  const double centre = map.centreLon;
  for (std::size_t w = 0; w < scene.windows.size(); ++w) {
    const SearchBox& box = scene.windows[w];
    // A lone window is named "window"; two become "window 1" and "window 2".
    Json feature = WebFeature(
        "window",
        scene.windows.size() == 1 ? std::string("window") : "window " + std::to_string(w + 1),
        "scanned window", WindowGeometry(box, centre));
    feature["properties"]["popup"] = Json::array(
        {Json::array({"latitudes", Format("%.3f to %.3f\u00b0", box.latMin, box.latMax)}),
         Json::array({"longitudes", Format("%.3f to %.3f\u00b0", box.lonMin, box.lonMax)})});
    map.features.push_back(std::move(feature));
  }
  // Counted by index because LineStyleOf takes the line's place in the scene.
  for (std::size_t l = 0; l < scene.lines.size(); ++l) {
    const MapLine& line = scene.lines[l];
    // Each branch is a feature of its own, but all share the line's label as their layer, so one
    // switch governs them together.
    for (std::size_t b = 0; b < line.branches.size(); ++b) {
      Json feature =
          WebFeature("line", line.label, line.label, TracedLineGeometry(line.branches[b], centre));
      feature["properties"]["export"] = line.exportName;
      if (!line.group.empty()) {
        // A campaign's set: the SVG map's colour and dash.
        const SvgLineStyle style = LineStyleOf(scene, l);
        feature["properties"]["group"] = line.group;
        feature["properties"]["colour"] = style.colour;
        feature["properties"]["dash"] = style.dash;
      }
      // Branches count from one for the reader: b = 0 of three reads "1 of 3".
      feature["properties"]["popup"] =
          Json::array({Json::array({"traced by", line.exportName}),
                       Json::array({"branch", Format("%zu of %zu", b + 1, line.branches.size())})});
      if (!line.referenceEmitter.empty()) {
        feature["properties"]["referenceEmitter"] = line.referenceEmitter;
        feature["properties"]["popup"].push_back(
            Json::array({"measures", "reference emitter " + line.referenceEmitter}));
      }
      map.features.push_back(std::move(feature));
    }
  }
  for (const MapEllipse& ellipse : scene.ellipses) {
    // 0.5 has an exact binary form, so comparing for equality works here. Any other probability
    // lands in the 95 % layer, whatever its value.
    const bool half = ellipse.probability == 0.5;
    Json feature = WebFeature("errorEllipse", ellipse.label,
                              half ? "50 % error ellipses" : "95 % error ellipses",
                              PolygonGeometry(PolylineNear(ellipse.outline, centre)));
    feature["properties"]["probability"] = ellipse.probability;
    feature["properties"]["focus"] = true;
    map.features.push_back(std::move(feature));
  }
  for (const MapMarker& marker : scene.markers) {
    const GeoPoint& p = marker.position;
    Json feature =
        WebFeature(MarkerKindName(marker.kind), marker.label, MarkerLayerName(marker.kind),
                   PointGeometry({LongitudeNear(p.lon, centre), p.lat}));
    // The point geometry holds only longitude and latitude, so the height travels as a property.
    feature["properties"]["height"] = p.height;
    if (marker.kind == MarkerKind::Candidate) {
      // AddCandidate appends the feature itself; pushing it here as well would add an emptied one.
      AddCandidate(marker, scenario, scene, feature, map);
    } else {
      // Has to come before the reason row, which is appended to this array.
      feature["properties"]["popup"] = PositionFigures(p);
      if (!marker.reason.empty()) {
        feature["properties"]["reason"] = marker.reason;
        feature["properties"]["popup"].push_back(Json::array({"rejected", marker.reason}));
      }
      map.features.push_back(std::move(feature));
    }
  }
}

}  // namespace tuka_tool

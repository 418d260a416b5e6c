/*
 * Flattens a scenario, its traced lines and an optional fix into one MapScene that can be drawn
 * without going back to them. Lines and their windows come first, then the markers, with an
 * ellipse beside each candidate whose error is finite. Satellites and fix positions without finite
 * coordinates are left out. The caption is made last because it is composed from the markers
 * already in the scene.
 */
#include "maps/map_scene.h"

#include <cmath>

#include "error/predicted_error.h"
#include "geodetic_conversion.h"
#include "maps/ellipse_outline.h"
#include "maps/line_branches.h"
#include "maps/map_caption.h"
#include "model/geodesic_distance.h"
#include "scenario/scenario_satellites.h"

namespace tuka_tool {
namespace {

// Exact comparison, meant for boxes copied from one source. A NaN edge equals nothing, not even
// itself, so BuildMapScene tests for finite edges before it relies on this.
bool SameBox(const SearchBox& a, const SearchBox& b) {
  return a.latMin == b.latMin && a.latMax == b.latMax && a.lonMin == b.lonMin &&
         a.lonMax == b.lonMax;
}

void AddSubSatellitePoint(const char* label, const SatState& satellite, MapScene& scene) {
  const GeoPoint point = tuka::SubSatellitePoint(satellite);
  if (std::isfinite(point.lon) && std::isfinite(point.lat)) {
    scene.markers.push_back({MarkerKind::SubSatellitePoint, label, point});
  }
}

}  // namespace

const char* MarkerKindName(MarkerKind kind) {
  switch (kind) {
    case MarkerKind::SubSatellitePoint:
      return "subSatellitePoint";
    case MarkerKind::ReferenceStation:
      return "referenceStation";
    case MarkerKind::Candidate:
      return "candidate";
    case MarkerKind::Truth:
      return "truth";
    case MarkerKind::Rejected:
      return "rejectedCandidate";
    case MarkerKind::ReferenceEmitter:
      return "referenceEmitter";
  }
  // Reached only by a value outside the enum, since the switch returns for each enumerator.
  return "";
}

MapScene BuildMapScene(const Scenario& scenario, const std::vector<TracedLine>& lines,
                       const FixOutcome* fix) {
  MapScene scene;
  scene.title = scenario.name.empty() ? SetupDescription(scenario.setup) : scenario.name;
  for (const TracedLine& line : lines) {
    // A satellite with no sub-satellite point (at the Earth's centre, say)
    // leaves a window of NaN: nothing to draw.
    bool known = !(std::isfinite(line.box.latMin) && std::isfinite(line.box.latMax) &&
                   std::isfinite(line.box.lonMin) && std::isfinite(line.box.lonMax));
    for (const SearchBox& box : scene.windows) known = known || SameBox(box, line.box);
    if (!known) scene.windows.push_back(line.box);
    // The line is added even when its window was a repeat or not finite, so windows may be shorter
    // than lines and the two must not be paired by index.
    scene.lines.push_back(
        {line.label, line.exportName, LineBranches(line.samples, line.latitudeStep, line.box)});
  }
  for (int k = 0; k < SatelliteCount(scenario.setup); ++k) {
    AddSubSatellitePoint(SatelliteName(scenario.setup, k), SatelliteState(scenario, k), scene);
  }
  if (const GeoPoint* station = StationOf(scenario.setup)) {
    scene.markers.push_back({MarkerKind::ReferenceStation, "reference station", *station});
  }
  if (scenario.truth) scene.markers.push_back({MarkerKind::Truth, "truth", *scenario.truth});
  if (fix != nullptr) {
    const GeoPoint* candidates[] = {&fix->result.fix1, &fix->result.fix2};
    const char* names[] = {"fix1", "fix2"};
    for (int i = 0; i < 2; ++i) {
      const GeoPoint& c = *candidates[i];
      if (!IsCandidate(c) || !std::isfinite(c.lon) || !std::isfinite(c.lat)) continue;
      MapMarker marker{MarkerKind::Candidate, names[i], c};
      if (scenario.truth) marker.toTruthM = GeodesicDistance(c, *scenario.truth);
      // The error is predicted at the candidate's own position, not at the truth. If its
      // semi-major axis is not finite, the candidate keeps its marker but gets neither error nor
      // ellipse, and InsetCandidate passes over it.
      if (scenario.noise) {
        const PredictedError error = PredictError(scenario, *scenario.noise, c);
        if (std::isfinite(error.sigma.semiMajor)) {
          marker.error = error;
          scene.ellipses.push_back(
              {std::string(names[i]) + " 95%", EllipseOutline(c, error, 0.95), c, error, 0.95});
        }
      }
      scene.markers.push_back(marker);
    }
    // These markers carry a reason but no distance or error, and their label starts with the
    // check's name and a space, which the legend relies on to shorten it.
    for (const CandidateCheck& check : RejectedCandidates(*fix)) {
      const GeoPoint& c = check.position;
      if (!std::isfinite(c.lon) || !std::isfinite(c.lat)) continue;
      MapMarker marker{MarkerKind::Rejected, check.name + " rejected", c};
      marker.reason = check.reason;
      scene.markers.push_back(marker);
    }
  }
  scene.caption = ScenarioCaption(scenario, scene);
  return scene;
}

}  // namespace tuka_tool

/*
 * Gathers a campaign's traced lines, stations, reference emitters, truth and fused result into one
 * scene. Lines come first and bring their windows and branches, then the markers, then the
 * ellipses. The caption comes last because it is made from the filled scene.
 */
#include "maps/campaign_scene.h"

#include <cmath>

#include "maps/ellipse_outline.h"
#include "maps/line_branches.h"
#include "maps/map_caption.h"
#include "model/geodesic_distance.h"

namespace tuka_tool {
namespace {

bool SameBox(const SearchBox& a, const SearchBox& b) {
  return a.latMin == b.latMin && a.latMax == b.latMax && a.lonMin == b.lonMin &&
         a.lonMax == b.lonMax;
}

bool Finite(const SearchBox& b) {
  return std::isfinite(b.latMin) && std::isfinite(b.latMax) && std::isfinite(b.lonMin) &&
         std::isfinite(b.lonMax);
}

// The set a line's label ("SET tdoa", "SET epochs 0-1", ...) names: the
// longest set name it starts with; null when none.
const MeasurementSet* SetOfLine(const Campaign& campaign, const std::string& label) {
  const MeasurementSet* best = nullptr;
  for (const MeasurementSet& set : campaign.sets) {
    // The added space makes the name end at a word, so set "A" does not claim "A1 tdoa". With sets
    // "A" and "A B", the label "A B tdoa" fits both and goes to the longer.
    if ((!best || set.name.size() > best->name.size()) && label.rfind(set.name + " ", 0) == 0)
      best = &set;
  }
  return best;
}

// Only pair sets contribute a station, and sets at exactly the same position share one marker,
// labelled after the first of them.
void AddStations(const Campaign& campaign, MapScene& scene) {
  std::vector<GeoPoint> seen;
  for (const MeasurementSet& set : campaign.sets) {
    if (set.kind != SetKind::Pair) continue;
    const GeoPoint& r = set.pair.refStation;
    bool known = false;
    for (const GeoPoint& s : seen) known = known || (s.lon == r.lon && s.lat == r.lat);
    if (known) continue;
    seen.push_back(r);
    scene.markers.push_back({MarkerKind::ReferenceStation, "station of " + set.name, r});
  }
}

}  // namespace

MapScene BuildCampaignScene(const Campaign& campaign, const std::vector<TracedLine>& lines,
                            const CampaignFusion& fusion) {
  MapScene scene;
  scene.title = campaign.name.empty() ? "campaign" : campaign.name;
  for (const TracedLine& line : lines) {
    // Starting a non-finite box as known keeps it out of the windows; its line is still added
    // below.
    bool known = !Finite(line.box);
    for (const SearchBox& box : scene.windows) known = known || SameBox(box, line.box);
    if (!known) scene.windows.push_back(line.box);
    const MeasurementSet* set = SetOfLine(campaign, line.label);
    // A line that no set claims gets empty names, and a negative reference is not used as an
    // index.
    scene.lines.push_back(
        {line.label, line.exportName, LineBranches(line.samples, line.latitudeStep, line.box),
         set ? set->name : "",
         set && set->reference >= 0 ? campaign.references[set->reference].name : ""});
  }
  AddStations(campaign, scene);
  for (const ReferenceEmitter& reference : campaign.references)
    scene.markers.push_back({MarkerKind::ReferenceEmitter, reference.name, reference.position});
  if (campaign.truth) scene.markers.push_back({MarkerKind::Truth, "truth", *campaign.truth});
  MapMarker fix{MarkerKind::Candidate, "fused fix", fusion.fix.position};
  if (campaign.truth) fix.toTruthM = GeodesicDistance(fusion.fix.position, *campaign.truth);
  fix.error = fusion.error;
  scene.markers.push_back(fix);
  if (fusion.mirror) {
    scene.markers.push_back({MarkerKind::Candidate,
                             fusion.mirrorRejected ? "mirror (rejected)" : "mirror (not rejected)",
                             fusion.mirror->position});
  }
  // With an infinite or NaN semi-major axis there is no outline to draw, so the ellipses are left
  // out while the fix keeps its marker.
  if (std::isfinite(fusion.error.sigma.semiMajor)) {
    for (double p : {0.95, 0.5}) {
      MapEllipse ellipse;
      // p holds the very literal 0.95 from the list, so comparing doubles for equality picks the
      // right label.
      ellipse.label = p == 0.95 ? "fused fix 95%" : "fused fix 50%";
      ellipse.outline = EllipseOutline(fusion.fix.position, fusion.error, p);
      ellipse.centre = fusion.fix.position;
      ellipse.error = fusion.error;
      ellipse.probability = p;
      scene.ellipses.push_back(ellipse);
    }
  }
  scene.caption = CampaignCaption(campaign, scene);
  return scene;
}

}  // namespace tuka_tool

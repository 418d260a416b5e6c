// Everything a map of a scenario shows, in one record that the GeoJSON, KML
// and SVG writers share.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "DLL_TUKA.h"
#include "error/predicted_error.h"
#include "fix/run_fix.h"
#include "fix/trace_scenario_lines.h"
#include "maps/lon_lat.h"
#include "scenario/scenario.h"

namespace tuka_tool {

struct MapLine {
  std::string label;
  std::string exportName;
  std::vector<Polyline> branches;  // unwrapped longitudes, as traced
  // The measurement set of a campaign's line ("" for a scenario's): a set's
  // lines share a colour and differ in dash, and the legend groups them.
  std::string group{};
  // The reference emitter the set measures ("" for the unknown emitter's):
  // such lines cross at its marker, not at the fix.
  std::string referenceEmitter{};
};

// Rejected: a candidate of the fix that failed its checks, drawn as such.
// ReferenceEmitter: an emitter at a known place whose sets correct the
// satellites (a campaign's references).
enum class MarkerKind {
  SubSatellitePoint,
  ReferenceStation,
  Candidate,
  Truth,
  Rejected,
  ReferenceEmitter
};

struct MapMarker {
  MarkerKind kind;
  std::string label;  // "sat1", "fix1", ...
  GeoPoint position;  // lon in (-180, 180] except as given by the user
  // Candidates only: the geodesic distance to the truth when the scenario
  // gives one, and the predicted error when it gives noise.
  std::optional<double> toTruthM{};
  std::optional<PredictedError> error{};
  std::string reason{};  // Rejected only: why
};

// A predicted error ellipse: a closed outline, longitudes unwrapped about
// its centre, and the figures it was drawn from.
struct MapEllipse {
  std::string label;  // "fix1 95%", ...
  Polyline outline;
  GeoPoint centre{};
  PredictedError error;       // sigma ellipse, CEP50, CEP95, RMS
  double probability = 0.95;  // of the outline
};

struct MapScene {
  std::string title;
  std::vector<SearchBox> windows;  // distinct windows of the lines
  std::vector<MapLine> lines;
  std::vector<MapMarker> markers;
  std::vector<MapEllipse> ellipses;  // 95 % ellipses of the candidates
  std::vector<LonLat> scatter;       // trial fixes of a Monte Carlo run (SVG only)
  std::optional<SearchBox> focus;    // the SVG map shows this box instead of the windows
  std::vector<std::string> caption;  // lines under the SVG map (map_caption.h)
};

// The scene of a scenario's lines and, when `fix` is given, its candidates
// and, when the scenario gives noise, their predicted 95 % ellipses; the
// rejected candidates with a position as Rejected markers, no ellipse.
MapScene BuildMapScene(const Scenario& scenario, const std::vector<TracedLine>& lines,
                       const FixOutcome* fix);

// Property names of the marker kinds in the output files.
const char* MarkerKindName(MarkerKind kind);

}  // namespace tuka_tool

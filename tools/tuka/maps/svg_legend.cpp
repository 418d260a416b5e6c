/*
 * Lists what the map's view shows, one row per entry, by moving a running y down the page as rows
 * are added. Each kind of entry is first tested against the frame, so the legend does not explain
 * things that lie out of sight. The rows are collected in a string and the box is put before them
 * at the end: its height is known only then, yet SVG paints in document order and the white box
 * must lie underneath. Width is worked out separately by SvgLegendWidth, from the scene alone.
 */
#include "maps/svg_legend.h"

#include <algorithm>
#include <cmath>

#include "io/xml_text.h"
#include "maps/svg_map_style.h"

namespace tuka_tool {
namespace {

using Frame = SvgMapFrame;

// Compares the copy of the longitude nearest the map's middle. In a view from 170 to 200 degrees,
// a point at -175 is tested as 185 and counts as inside.
bool InView(const Frame& f, double lon, double lat) {
  const double x = f.Unwrapped(lon);
  return x >= f.west && x <= f.east && lat >= f.south && lat <= f.north;
}

// Whether any of `points` falls in the view; a polyline's box that spans the
// view counts too.
bool ReachesView(const Frame& f, const Polyline& points) {
  // The box starts inside out, so the first point sets all four edges. It matters for a line with
  // no vertex in view: one running from 0 to 30 degrees east across a view of 10 to 20 still
  // counts if the latitudes overlap. A single point has no extent and counts only through InView.
  double west = HUGE_VAL, east = -HUGE_VAL, south = HUGE_VAL, north = -HUGE_VAL;
  for (const LonLat& p : points) {
    if (InView(f, p.lon, p.lat)) return true;
    west = std::min(west, p.lon);
    east = std::max(east, p.lon);
    south = std::min(south, p.lat);
    north = std::max(north, p.lat);
  }
  return points.size() > 1 && west <= f.east && east >= f.west && south <= f.north &&
         north >= f.south;
}

// An edge counts when it lies within the view's range and the box overlaps the view in the other
// direction. A window of 0 to 30 degrees both ways around a view of 10 to 20 encloses it, shows no
// edge and gives false.
bool WindowEdgeInView(const Frame& f, const SearchBox& box) {
  const bool lonSpan = box.lonMin <= f.east && box.lonMax >= f.west;
  const bool latSpan = box.latMin <= f.north && box.latMax >= f.south;
  const auto between = [](double v, double lo, double hi) { return v >= lo && v <= hi; };
  return (latSpan &&
          (between(box.lonMin, f.west, f.east) || between(box.lonMax, f.west, f.east))) ||
         (lonSpan &&
          (between(box.latMin, f.south, f.north) || between(box.latMax, f.south, f.north)));
}

}  // namespace

// Measures the lines whether or not they reach the view, so the width does not depend on the
// frame. The 3 added covers the space and parentheses around the export name, and the 21 covers
// the words around a reference emitter's name. Text starts 50 px in, which leaves 12 px at the
// right: 24 characters give 230 px.
double SvgLegendWidth(const MapScene& scene) {
  std::size_t longest = scene.ellipses.empty() ? 24 : 28;
  for (const MapLine& line : scene.lines) {
    longest = std::max(longest, line.label.size() + line.exportName.size() + 3);
    if (!line.referenceEmitter.empty())
      longest = std::max(longest, line.group.size() + line.referenceEmitter.size() + 21);
  }
  for (const MapMarker& m : scene.markers)
    if (m.kind == MarkerKind::ReferenceEmitter) longest = std::max<std::size_t>(longest, 58);
  return 62.0 + 7.0 * static_cast<double>(longest);
}

std::string SvgLegend(const SvgMapFrame& f, const MapScene& scene, double left_px, double top_px,
                      double& bottom_px) {
  const double x0 = left_px, top = top_px;
  const auto lineSample = [&](double y, const char* colour, const char* dash) {
    return "<path d=\"M" + Px(x0 + 12.0) + " " + Px(y) + "H" + Px(x0 + 40.0) + "\" stroke=\"" +
           colour + "\" stroke-width=\"" + (dash[0] ? "1.2" : "2.2") + "\" stroke-dasharray=\"" +
           dash + "\" fill=\"none\"/>";
  };
  const auto shown = [&](const MapMarker& m) { return InView(f, m.position.lon, m.position.lat); };
  const auto has = [&](MarkerKind kind) {
    for (const MapMarker& m : scene.markers) {
      if (m.kind == kind && shown(m)) return true;
    }
    return false;
  };
  double y = top + 22.0;
  std::string text;
  // Callers build the symbol with the present y as an argument, before the call; add then places
  // the text level with it and moves y to the next row.
  const auto add = [&](const std::string& symbol, const std::string& label) {
    text += "    " + symbol + "<text x=\"" + Px(x0 + 50.0) + "\" y=\"" + Px(y + 4.0) + "\">" +
            XmlEscaped(label) + "</text>\n";
    y += 22.0;
  };
  // A heading is written whenever the group differs from the last one listed, so a set's lines
  // must stand together in scene.lines or its heading is repeated.
  std::string group;  // of the last line listed: a campaign's lines come under their set
  for (std::size_t l = 0; l < scene.lines.size(); ++l) {
    const MapLine& line = scene.lines[l];
    bool drawn = false;
    for (const Polyline& branch : line.branches) drawn = drawn || ReachesView(f, branch);
    if (!drawn) continue;
    // Takes the line's index in the scene, not its row in the legend, so lines skipped above do
    // not shift the styles of later ones.
    const SvgLineStyle style = LineStyleOf(scene, l);
    std::string label = line.label;
    if (!line.group.empty()) {
      if (line.group != group) {
        const std::string heading =
            line.referenceEmitter.empty()
                ? line.group
                : line.group + " (reference emitter " + line.referenceEmitter + ")";
        text += "    <text x=\"" + Px(x0 + 12.0) + "\" y=\"" + Px(y + 4.0) +
                "\" font-weight=\"bold\">" + XmlEscaped(heading) + "</text>\n";
        y += 20.0;
      }
      group = line.group;
      if (label.rfind(line.group + " ", 0) == 0) label = label.substr(line.group.size() + 1);
    }
    add("<path d=\"M" + Px(x0 + 12.0) + " " + Px(y) + "H" + Px(x0 + 40.0) + "\" stroke=\"" +
            style.colour + "\" stroke-width=\"2.2\" stroke-dasharray=\"" + style.dash +
            "\" fill=\"none\"/>",
        label + " (" + line.exportName + ")");
  }
  std::size_t windows = 0;
  // Only windows with an edge in view bring up this entry, but the plural follows the number of
  // windows in the whole scene.
  for (const SearchBox& box : scene.windows) windows += WindowEdgeInView(f, box) ? 1 : 0;
  if (windows > 0) {
    add(lineSample(y, "#555", "7 4"), scene.windows.size() > 1 ? "windows of the lines" : "window");
  }
  if (has(MarkerKind::SubSatellitePoint)) {
    add(MarkerSymbol(MarkerKind::SubSatellitePoint, x0 + 26.0, y), "sub-satellite point");
  }
  if (has(MarkerKind::ReferenceStation)) {
    add(MarkerSymbol(MarkerKind::ReferenceStation, x0 + 26.0, y), "reference station (ref)");
  }
  if (has(MarkerKind::ReferenceEmitter)) {
    add(MarkerSymbol(MarkerKind::ReferenceEmitter, x0 + 26.0, y),
        "reference emitter, known place: its sets' lines cross there");
  }
  std::string candidates;
  for (const MapMarker& m : scene.markers) {
    if (m.kind == MarkerKind::Candidate && shown(m)) {
      candidates += (candidates.empty() ? "" : ", ") + m.label;
    }
  }
  // Labels are joined with commas, so a comma in the string means more than one candidate and
  // selects the plural.
  if (!candidates.empty()) {
    add(MarkerSymbol(MarkerKind::Candidate, x0 + 26.0, y), candidates.find(',') == std::string::npos
                                                               ? "candidate (" + candidates + ")"
                                                               : "candidates (" + candidates + ")");
  }
  std::string rejected;
  for (const MapMarker& m : scene.markers) {
    if (m.kind == MarkerKind::Rejected && shown(m)) {
      // Keeps the label up to its first space: "fix1 rejected" is listed as "fix1". A label
      // without a space is kept whole.
      rejected += (rejected.empty() ? "" : ", ") + m.label.substr(0, m.label.find(' '));
    }
  }
  if (!rejected.empty()) {
    add(MarkerSymbol(MarkerKind::Rejected, x0 + 26.0, y),
        "rejected, failed its checks (" + rejected + ")");
  }
  bool ellipse = false;
  for (const MapEllipse& e : scene.ellipses) ellipse = ellipse || ReachesView(f, e.outline);
  if (ellipse) add(EllipseSymbol(x0 + 26.0, y, 13.0, 6.0, 90.0), "predicted 95% error ellipse");
  if (!scene.scatter.empty()) {
    add("<circle cx=\"" + Px(x0 + 26.0) + "\" cy=\"" + Px(y) + "\" r=\"2.5\" fill=\"" +
            SVG_SCATTER_COLOUR + "\"/>",
        "trial fixes (" + std::to_string(scene.scatter.size()) + ")");
  }
  if (has(MarkerKind::Truth)) add(MarkerSymbol(MarkerKind::Truth, x0 + 26.0, y), "true emitter");
  // Here y is already one row past the last entry, which gives the box its bottom padding.
  bottom_px = y;
  return "  <rect x=\"" + Px(x0) + "\" y=\"" + Px(top) + "\" width=\"" + Px(SvgLegendWidth(scene)) +
         "\" height=\"" + Px(y - top) +
         "\" fill=\"#fff\" stroke=\"#999\"/>\n  <g font-size=\"12\" fill=\"#111\">\n" + text +
         "  </g>\n";
}

}  // namespace tuka_tool

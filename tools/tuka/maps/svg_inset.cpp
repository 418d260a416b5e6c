/*
 * Draws a square close-up of one candidate in metres east and north of it, with a caption below.
 * InsetCandidate picks the candidate, and InsetSvg then fixes the half-width in metres, from which
 * the single factor perMetre follows. Ellipse, circle, truth and scale bar all use that factor, so
 * their sizes can be compared directly. Shapes inside the clip group are cut at the panel's edge;
 * the border, north arrow and scale bar are drawn after it and stay on top.
 */
#include "maps/svg_inset.h"

#include <algorithm>
#include <cmath>

#include "error/error_ellipse.h"
#include "geodetic_conversion.h"
#include "io/format_text.h"
#include "io/xml_text.h"
#include "maps/scale_bar.h"
#include "maps/svg_map_frame.h"
#include "maps/svg_map_style.h"
#include "model/local_frame.h"

namespace tuka_tool {

std::optional<MapMarker> InsetCandidate(const MapScene& scene) {
  std::optional<MapMarker> best;
  for (const MapMarker& m : scene.markers) {
    if (m.kind != MarkerKind::Candidate || !m.error) continue;
    // A later candidate wins only if both have a distance and its own is strictly smaller, so ties
    // and missing distances keep the earlier one.
    if (!best || (m.toTruthM && best->toTruthM && *m.toTruthM < *best->toTruthM)) best = m;
  }
  return best;
}

std::string InsetSvg(const MapScene& scene, double left, double top, double size) {
  const std::optional<MapMarker> candidate = InsetCandidate(scene);
  if (!candidate) return "";
  const PredictedError& error = *candidate->error;
  // Scales the sigma ellipse's semi-axes to the 95 % ellipse; the direction of the axes is
  // unchanged by this.
  const double k95 = EllipseScale(0.95);
  const double a95 = k95 * error.sigma.semiMajor;
  const double b95 = k95 * error.sigma.semiMinor;
  const LocalFrame frame = LocalFrameAt(candidate->position);
  const GeoPoint* truth = nullptr;
  for (const MapMarker& m : scene.markers) {
    if (m.kind == MarkerKind::Truth) truth = &m.position;
  }
  // The ellipse and the CEP95 circle with a margin; the truth as well when
  // it lies within a few ellipses.
  double half = 1.25 * std::max(a95, error.cep95);
  EastNorth toTruth{};
  if (truth != nullptr) {
    toTruth = EastNorthOf(frame, tuka::GeodeticToEcef(*truth));
    const double d = std::hypot(toTruth.east, toTruth.north);
    if (d <= 4.0 * half) half = std::max(half, 1.15 * d);
  }
  // Keeps the division below from blowing up when the ellipse shrinks to nothing: the panel spans
  // at least 2 m.
  half = std::max(half, 1.0);  // m
  const double perMetre = 0.5 * size / half;
  const double cx = left + 0.5 * size, cy = top + 0.5 * size;
  // The id is fixed, and ids must be unique in an SVG document, so a page can hold one inset.
  const std::string clip = "inset-area";
  const std::string rect = "x=\"" + Px(left) + "\" y=\"" + Px(top) + "\" width=\"" + Px(size) +
                           "\" height=\"" + Px(size) + "\"";
  std::string svg = "  <clipPath id=\"" + clip + "\"><rect " + rect + "/></clipPath>\n";
  svg += "  <rect " + rect + " fill=\"#f7f9fb\"/>\n";
  svg += "  <g clip-path=\"url(#" + clip + ")\">\n";
  svg += "    <path d=\"M" + Px(cx) + " " + Px(top) + "V" + Px(top + size) + "M" + Px(left) + " " +
         Px(cy) + "H" + Px(left + size) +
         "\" stroke=\"#8a9bb0\" stroke-width=\"0.5\" stroke-dasharray=\"2 3\"/>\n";
  svg += "    <circle cx=\"" + Px(cx) + "\" cy=\"" + Px(cy) + "\" r=\"" +
         Px(error.cep95 * perMetre) +
         "\" fill=\"none\" stroke=\"#555\" stroke-width=\"1\" stroke-dasharray=\"5 3\"/>\n";
  svg += "    " + EllipseSymbol(cx, cy, a95 * perMetre, b95 * perMetre, error.sigma.orientation) +
         "\n";
  svg += "    " + MarkerSymbol(MarkerKind::Candidate, cx, cy) + "\n";
  // North is up but SVG's y grows downwards, hence the minus on the north offset.
  if (truth != nullptr) {
    svg += "    " +
           MarkerSymbol(MarkerKind::Truth, cx + toTruth.east * perMetre,
                        cy - toTruth.north * perMetre) +
           "\n";
  }
  svg += "  </g>\n";
  svg += "  <rect " + rect + " fill=\"none\" stroke=\"#333\"/>\n";
  // North, and the scale.
  svg += "  <g font-size=\"11\" fill=\"#111\">\n    <path d=\"M" + Px(left + 14.0) + " " +
         Px(top + 24.0) + "V" + Px(top + 8.0) +
         "l-3 5m3 -5l3 5\" stroke=\"#111\" fill=\"none\"/>\n" + "    <text x=\"" + Px(left + 20.0) +
         "\" y=\"" + Px(top + 18.0) + "\">N</text>\n";
  // The bar wants metres per pixel, the inverse of perMetre, and may take up to 0.4 of the panel's
  // width.
  const ScaleBar bar = ChooseScaleBar(1.0 / perMetre, 0.4 * size);
  const double x = left + 10.0, y = top + size - 10.0;
  svg += "    <path d=\"M" + Px(x) + " " + Px(y - 4.0) + "V" + Px(y) + "H" + Px(x + bar.pixels) +
         "V" + Px(y - 4.0) + "\" fill=\"none\" stroke=\"#111\" stroke-width=\"1.5\"/>\n" +
         "    <text x=\"" + Px(x) + "\" y=\"" + Px(y - 6.0) + "\">" + XmlEscaped(bar.label) +
         "</text>\n  </g>\n";
  // The caption.
  const std::string lines[] = {
      candidate->label + " enlarged: 95% ellipse " + LengthLabel(a95) + " by " + LengthLabel(b95),
      Format("major axis %.1f\u00b0 from north", error.sigma.orientation),
      "CEP50 " + LengthLabel(error.cep50) + ", CEP95 " + LengthLabel(error.cep95) + " (dashed)",
      candidate->toTruthM ? "truth " + LengthLabel(*candidate->toTruthM) + " away (geodesic)"
                          : std::string()};
  svg += "  <g font-size=\"11\" fill=\"#111\">\n";
  // Four lines put their baselines 15, 29, 43 and 57 px below the panel, within
  // INSET_CAPTION_HEIGHT. An empty truth line is skipped without leaving a gap.
  double lineY = top + size + 15.0;
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    svg += "    <text x=\"" + Px(left) + "\" y=\"" + Px(lineY) + "\">" + XmlEscaped(line) +
           "</text>\n";
    lineY += 14.0;
  }
  return svg + "  </g>\n";
}

}  // namespace tuka_tool

#include "maps/svg_legend.h"

#include <algorithm>

#include "io/xml_text.h"
#include "maps/svg_map_frame.h"
#include "maps/svg_map_style.h"

namespace tuka_tool {

double SvgLegendWidth(const MapScene& scene) {
  std::size_t longest = scene.ellipses.empty() ? 24 : 28;
  for (const MapLine& line : scene.lines) {
    longest = std::max(longest, line.label.size() + line.exportName.size() + 3);
  }
  return 62.0 + 7.0 * static_cast<double>(longest);
}

std::string SvgLegend(const MapScene& scene, double left_px, double top_px) {
  const double x0 = left_px;
  const auto lineSample = [&](double y, const char* colour, const char* dash) {
    return "<path d=\"M" + Px(x0 + 12.0) + " " + Px(y) + "H" + Px(x0 + 40.0) + "\" stroke=\"" +
           colour + "\" stroke-width=\"" + (dash[0] ? "1.2" : "2.2") + "\" stroke-dasharray=\"" +
           dash + "\" fill=\"none\"/>";
  };
  const auto has = [&scene](MarkerKind kind) {
    for (const MapMarker& m : scene.markers) {
      if (m.kind == kind) return true;
    }
    return false;
  };
  double y = top_px + 22.0;
  std::string text;
  const auto add = [&](const std::string& symbol, const std::string& label) {
    text += "    " + symbol + "<text x=\"" + Px(x0 + 50.0) + "\" y=\"" + Px(y + 4.0) + "\">" +
            XmlEscaped(label) + "</text>\n";
    y += 22.0;
  };
  for (std::size_t l = 0; l < scene.lines.size(); ++l) {
    add(lineSample(y, SVG_LINE_COLOURS[l % 2], ""),
        scene.lines[l].label + " (" + scene.lines[l].exportName + ")");
  }
  add(lineSample(y, "#555", "7 4"), scene.windows.size() > 1 ? "windows of the lines" : "window");
  if (has(MarkerKind::SubSatellitePoint)) add(TriangleAt(x0 + 26.0, y), "sub-satellite point");
  if (has(MarkerKind::ReferenceStation)) add(SquareAt(x0 + 26.0, y), "reference station (ref)");
  std::string candidates;
  for (const MapMarker& m : scene.markers) {
    if (m.kind == MarkerKind::Candidate) candidates += (candidates.empty() ? "" : ", ") + m.label;
  }
  if (!candidates.empty()) {
    add(CircleAt(x0 + 26.0, y), candidates.find(',') == std::string::npos
                                    ? "candidate (" + candidates + ")"
                                    : "candidates (" + candidates + ")");
  }
  if (!scene.ellipses.empty()) {
    add("<ellipse cx=\"" + Px(x0 + 26.0) + "\" cy=\"" + Px(y) + "\" rx=\"13\" ry=\"6\" fill=\"" +
            SVG_CANDIDATE_COLOUR + "\" fill-opacity=\"0.15\" stroke=\"" + SVG_CANDIDATE_COLOUR +
            "\" stroke-width=\"1.6\"/>",
        "predicted 95% error ellipse");
  }
  if (!scene.scatter.empty()) {
    add("<circle cx=\"" + Px(x0 + 26.0) + "\" cy=\"" + Px(y) + "\" r=\"2.5\" fill=\"" +
            SVG_SCATTER_COLOUR + "\"/>",
        "trial fixes (" + std::to_string(scene.scatter.size()) + ")");
  }
  if (has(MarkerKind::Truth)) add(CrossAt(x0 + 26.0, y), "true emitter");
  return "  <rect x=\"" + Px(x0) + "\" y=\"" + Px(top_px) + "\" width=\"" +
         Px(SvgLegendWidth(scene)) + "\" height=\"" + Px(y - top_px) +
         "\" fill=\"#fff\" stroke=\"#999\"/>\n  <g font-size=\"12\" fill=\"#111\">\n" + text +
         "  </g>\n";
}

}  // namespace tuka_tool

/*
 * Lays out one scene as a complete SVG page and returns it as text. FrameOf first fixes the
 * mapping from degrees to pixels, and the drawing helpers share that frame, so they agree on where
 * a point falls. The layout is a chain: the frame gives the legend's left edge, the legend's
 * bottom gives the inset's top, and the map's height gives the caption's, all before the page size
 * can go into the header. The pieces are then joined from back to front, since SVG paints later
 * elements over earlier ones.
 */
#include "maps/svg_writer.h"

#include <algorithm>
#include <cmath>

#include "earth_model.h"
#include "io/xml_text.h"
#include "maps/across_poles.h"
#include "maps/antimeridian.h"
#include "maps/label_placement.h"
#include "maps/svg_inset.h"
#include "maps/svg_legend.h"
#include "maps/svg_map_frame.h"
#include "maps/svg_map_style.h"

namespace tuka_tool {
namespace {

using Frame = SvgMapFrame;

// FrameOf divides this by the width in degrees to get the scale, so the map's height follows from
// the latitudes shown.
constexpr double kPlotWidth = 720.0;  // px
constexpr double kLeft = 60.0;
constexpr double kTop = 44.0;
// Space between the map's lower edge and the caption, which also holds the longitude labels 18 px
// down.
constexpr double kBottom = 40.0;

// Takes the focus if there is one, otherwise the union of the finite windows widened to the
// markers. The scale is in px per degree of latitude.
Frame FrameOf(const MapScene& scene) {
  Frame f{0.0, 0.0, 0.0, 0.0, 1.0, kLeft, kTop};
  bool first = true;
  for (const SearchBox& box : scene.windows) {
    // A NaN or infinite bound would spread through the union into the scale and from there into
    // the coordinates.
    if (!(std::isfinite(box.lonMin) && std::isfinite(box.lonMax) && std::isfinite(box.latMin) &&
          std::isfinite(box.latMax))) {
      continue;
    }
    f.west = first ? box.lonMin : std::min(f.west, box.lonMin);
    f.east = first ? box.lonMax : std::max(f.east, box.lonMax);
    f.south = first ? box.latMin : std::min(f.south, box.latMin);
    f.north = first ? box.latMax : std::max(f.north, box.latMax);
    first = false;
  }
  // Without a usable window the map shows the whole world.
  if (first) f = {-180.0, 180.0, -90.0, 90.0, 1.0, kLeft, kTop};
  if (scene.focus) {
    const SearchBox& box = *scene.focus;
    // A small view keeps shapes: a degree of longitude drawn cos(latitude)
    // as wide as one of latitude.
    const double aspect = std::max(std::cos(0.5 * (box.latMin + box.latMax) * tuka::DEG2RAD), 0.01);
    // The focus replaces the union and is not widened to markers. A box 2 degrees wide at latitude
    // 60 has aspect 0.5, so the scale is 720 / (2 * 0.5) = 720 px per degree of latitude. The box
    // needs lonMax above lonMin, as the scale divides by its width.
    return {box.lonMin,
            box.lonMax,
            box.latMin,
            box.latMax,
            kPlotWidth / ((box.lonMax - box.lonMin) * aspect),
            kLeft,
            kTop,
            aspect};
  }
  // Widened to show every marker (a reference station is often outside the
  // window), with a margin.
  const double margin = 2.0;
  // A copy from before the widening: unwrapping against the growing frame would make a marker's
  // longitude depend on the markers before it.
  const Frame window = f;
  for (const MapMarker& m : scene.markers) {
    if (!(std::isfinite(m.position.lon) && std::isfinite(m.position.lat))) continue;
    const double lon = window.Unwrapped(m.position.lon);
    f.west = std::min(f.west, lon - margin);
    f.east = std::max(f.east, lon + margin);
    f.south = std::min(f.south, m.position.lat - margin);
    f.north = std::max(f.north, m.position.lat + margin);
  }
  // The margin, or a window that runs past a pole, can take the frame beyond 90 degrees; Windows
  // and Lines fold such parts back onto the map.
  f.south = std::max(f.south, -90.0);
  f.north = std::min(f.north, 90.0);
  // Set last, once west and east are final: a span of 30 degrees gives 24 px per degree.
  f.scale = kPlotWidth / (f.east - f.west);
  return f;
}

// The finest listed step that cuts the span into at most 8 parts. For 30 degrees, a step of 2
// gives 15 parts and 5 gives 6, so 5 is taken. Above 240 degrees even 30 is too fine, and the
// whole world gets 45.
double GraticuleStep(double span_deg) {
  for (const double step :
       {0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1.0, 2.0, 5.0, 10.0, 15.0, 30.0}) {
    if (span_deg / step <= 8.0) return step;
  }
  return 45.0;
}

std::string Land(const Frame& f) {
  // With the even-odd rule a ring inside another stays unpainted, whichever way either of them
  // runs.
  const std::string d = LandPathData(f);
  return "  <path d=\"" + d +
         "\" fill=\"#f3eedf\" fill-rule=\"evenodd\" stroke=\"#a89f86\" stroke-width=\"0.6\"/>\n";
}

std::string Graticule(const Frame& f, const std::string& clip) {
  GraticuleStyle style;
  // The longer of the two spans sets one step for both directions, which keeps the number of lines
  // bounded each way.
  style.step = GraticuleStep(std::max(f.east - f.west, f.north - f.south));
  style.lonLabelDrop_px = 18.0;
  style.latLabelGap_px = 6.0;
  style.indent = "  ";
  style.pathAttributes = "clip-path=\"url(#" + clip +
                         ")\" fill=\"none\" stroke=\"#8a9bb0\" stroke-width=\"0.5\" "
                         "stroke-dasharray=\"2 3\"";
  style.labelAttributes = "font-size=\"12\" fill=\"#333\"";
  return GraticuleSvg(f, style);
}

// About 7 px a character at 12 px.
double TextWidth_px(const std::string& text) { return 7.0 * static_cast<double>(text.size()); }

// paint-order puts the white stroke under the dark fill, so the text gets a halo that keeps it
// readable over lines.
std::string Label(const LabelPlace& place, const std::string& text) {
  return "<text x=\"" + Px(place.x) + "\" y=\"" + Px(place.y) +
         "\" font-size=\"12\" stroke=\"#fff\" stroke-width=\"3\" paint-order=\"stroke\" "
         "fill=\"#111\">" +
         XmlEscaped(text) + "</text>";
}

// Candidates first and the truth last, so that a cross on a candidate that
// found it stays visible.
int DrawOrder(MarkerKind kind) {
  switch (kind) {
    case MarkerKind::SubSatellitePoint:
      return 0;
    case MarkerKind::ReferenceStation:
    case MarkerKind::ReferenceEmitter:
      return 1;
    case MarkerKind::Rejected:
      // The same rank as a candidate: the stable sort in Markers then leaves the two kinds in
      // scene order.
      return 2;
    case MarkerKind::Candidate:
      return 2;
    case MarkerKind::Truth:
      return 3;
  }
  return 0;
}

std::string Markers(const Frame& f, const MapScene& scene) {
  // Sorted in a copy, as the scene is const and its own marker order must stay.
  std::vector<MapMarker> markers = scene.markers;
  std::stable_sort(markers.begin(), markers.end(), [](const MapMarker& a, const MapMarker& b) {
    return DrawOrder(a.kind) < DrawOrder(b.kind);
  });
  std::string text;
  for (const MapMarker& m : markers) {
    const double x = f.X(f.Unwrapped(m.position.lon));
    const double y = f.Y(m.position.lat);
    text += "    " + MarkerSymbol(m.kind, x, y) + "\n";
  }
  // Labels after every symbol, so that none is hidden under another symbol,
  // each placed clear of the others. The legend names the cross.
  std::vector<LabelRequest> requests;
  // Kept in step with `requests`: both skip the truth markers, so index i means the same label in
  // each.
  std::vector<std::string> texts;
  for (const MapMarker& m : markers) {
    if (m.kind == MarkerKind::Truth) continue;
    // The short form needs about 21 px instead of 119, which leaves more room for the other
    // labels.
    texts.push_back(m.label == "reference station" ? "ref" : m.label);
    requests.push_back({f.X(f.Unwrapped(m.position.lon)), f.Y(m.position.lat),
                        TextWidth_px(texts.back()), 12.0, SVG_SYMBOL_RADIUS_PX});
  }
  const PageBox page{f.left, f.top, f.left + f.Width(), f.top + f.Height()};
  const std::vector<LabelPlace> places = PlaceLabels(requests, page);
  // Places are matched to texts by index, so they must come back in the order of the requests.
  for (std::size_t i = 0; i < places.size(); ++i) {
    text += "    " + Label(places[i], texts[i]) + "\n";
  }
  return text;
}

std::string Lines(const Frame& f, const MapScene& scene) {
  std::string text;
  for (std::size_t l = 0; l < scene.lines.size(); ++l) {
    const SvgLineStyle style = LineStyleOf(scene, l);
    const std::string& colour = style.colour;
    std::string d;
    std::string dots;
    for (const Polyline& branch : scene.lines[l].branches) {
      // A path with a single point and no segment would draw nothing, so the point becomes a dot.
      if (branch.size() == 1) {
        const LonLat p = FoldedAcrossPole(branch[0]);
        // Folding over a pole changes the longitude, so the folded point is moved to the copy
        // nearest the middle of the map. A point that was not folded keeps the longitude it was
        // traced with.
        const double lon = std::fabs(branch[0].lat) > 90.0 ? f.Unwrapped(p.lon) : p.lon;
        dots += "    <circle cx=\"" + Px(f.X(lon)) + "\" cy=\"" + Px(f.Y(p.lat)) +
                "\" r=\"1.8\" fill=\"" + colour + "\"/>\n";
        continue;
      }
      // A branch past a pole runs over it: each piece at its copy nearest
      // the middle of the map.
      const std::vector<Polyline> pieces = FoldAcrossPoles(branch);
      for (const Polyline& piece : pieces) {
        const double middle = 0.5 * (piece.front().lon + piece.back().lon);
        // The shift is worked out once per piece, from the middle of its end points, so that the
        // piece moves as a whole and is not torn between two copies. A branch in one piece is not
        // shifted.
        d += PathData(f, piece, pieces.size() == 1 ? 0.0 : f.Unwrapped(middle) - middle, false);
      }
    }
    // Dashed lines need butt caps: a round cap adds half the stroke width, 1.1 px, at both ends of
    // a dash, which would turn "2 4" into dashes of 4.2 px with gaps of 1.8. The dots follow the
    // path and so lie on top of it.
    text += "    <path d=\"" + d + "\" fill=\"none\" stroke=\"" + colour +
            "\" stroke-width=\"2.2\"" +
            (style.dash.empty() ? "" : " stroke-dasharray=\"" + style.dash + "\"") +
            " stroke-linejoin=\"round\" stroke-linecap=\"" +
            (style.dash.empty() ? "round" : "butt") + "\"/>\n" + dots;
  }
  return text;
}

std::string Ellipses(const Frame& f, const MapScene& scene) {
  std::string text;
  for (const MapEllipse& e : scene.ellipses) {
    if (e.outline.empty()) continue;
    // One shift for the whole outline, taken from its first point; unwrapping point by point could
    // split an ellipse that lies far from the middle of the map.
    const double shift = f.Unwrapped(e.outline[0].lon) - e.outline[0].lon;
    text += "    <path d=\"" + PathData(f, e.outline, shift, true) + "\" fill=\"" +
            SVG_CANDIDATE_COLOUR + "\" fill-opacity=\"0.15\" stroke=\"" + SVG_CANDIDATE_COLOUR +
            "\" stroke-width=\"1.6\"/>\n";
  }
  return text;
}

std::string Scatter(const Frame& f, const MapScene& scene) {
  if (scene.scatter.empty()) return "";
  // fill-opacity is inherited by each circle rather than applied to the group as a whole, so
  // overlapping dots build up a darker patch.
  std::string text =
      "    <g fill=\"" + std::string(SVG_SCATTER_COLOUR) + "\" fill-opacity=\"0.45\">\n";
  for (const LonLat& p : scene.scatter) {
    text += "      <circle cx=\"" + Px(f.X(f.Unwrapped(p.lon))) + "\" cy=\"" + Px(f.Y(p.lat)) +
            "\" r=\"1.4\"/>\n";
  }
  return text + "    </g>\n";
}

// Each caption line broken after ", " or "; " so that no piece is longer
// than `width_chars` (a piece without such a break stays whole); the pieces
// after the first are indented.
std::vector<std::string> WrappedCaption(const std::vector<std::string>& caption,
                                        double width_chars) {
  // With a width of 20, "alpha beta, gamma delta, epsilon" becomes "alpha beta,", then "gamma
  // delta," and "epsilon", both indented by 4. The indent counts towards the width.
  std::vector<std::string> out;
  // The floor of 20 also keeps a negative width from being cast to an unsigned type.
  const std::size_t width = static_cast<std::size_t>(std::max(width_chars, 20.0));
  for (const std::string& line : caption) {
    std::string rest = line;
    std::string indent;
    while (rest.size() + indent.size() > width) {
      std::size_t cut = std::string::npos;  // after the last break that fits
      for (std::size_t at = 0; at + 1 < rest.size(); ++at) {
        const bool breaks = (rest[at] == ',' || rest[at] == ';') && rest[at + 1] == ' ';
        if (breaks && at + 1 + indent.size() <= width) cut = at + 1;
      }
      // No break fits, so the rest goes out whole, even if it is too long. Without this exit the
      // loop would not end.
      if (cut == std::string::npos) break;
      out.push_back(indent + rest.substr(0, cut));
      // Skips the space after the comma or semicolon, which the line break replaces.
      rest = rest.substr(cut + 1);
      indent = "    ";
    }
    out.push_back(indent + rest);
  }
  return out;
}

std::string Windows(const Frame& f, const MapScene& scene) {
  std::string text;
  for (const SearchBox& box : scene.windows) {
    const std::vector<SearchBox> parts = WindowAcrossPoles(box);
    for (std::size_t i = 0; i < parts.size(); ++i) {
      // A cap across a pole at its copy nearest the middle of the map.
      const double middle = 0.5 * (parts[i].lonMin + parts[i].lonMax);
      // The first part keeps the window's own longitudes, which the frame was built from; later
      // parts are caps folded over a pole.
      const double shift = i == 0 ? 0.0 : f.Unwrapped(middle) - middle;
      const double west = parts[i].lonMin + shift, east = parts[i].lonMax + shift;
      // The rect starts at latMax because north is at the top. Its height uses the bare scale,
      // while its width goes through X, which can take the aspect into account.
      text += "    <rect x=\"" + Px(f.X(west)) + "\" y=\"" + Px(f.Y(parts[i].latMax)) +
              "\" width=\"" + Px(f.X(east) - f.X(west)) + "\" height=\"" +
              Px((parts[i].latMax - parts[i].latMin) * f.scale) +
              "\" fill=\"none\" stroke=\"#555\" stroke-width=\"1.2\" stroke-dasharray=\"7 4\"/>\n";
    }
  }
  return text;
}

}  // namespace

std::string SvgText(const MapScene& scene) {
  const Frame f = FrameOf(scene);
  double legendBottom = kTop;
  // SvgLegend also reports through legendBottom where it ended, so it must run before insetTop is
  // computed.
  const std::string legend = SvgLegend(f, scene, kLeft + f.Width() + 24.0, kTop, legendBottom);
  // The inset of the best candidate below the legend, where the map shows the
  // whole window rather than a focus of its own.
  const double insetLeft = kLeft + f.Width() + 24.0;
  const double insetTop = legendBottom + 18.0;
  const double insetSize = std::max(SvgLegendWidth(scene), 280.0);
  const std::string inset =
      scene.focus ? std::string() : InsetSvg(scene, insetLeft, insetTop, insetSize);
  // insetSize is at least the legend's width, so the wider of the two columns sets the page width.
  const double width = insetLeft + (inset.empty() ? SvgLegendWidth(scene) : insetSize) + 12.0;
  // The caption under the map says the answer in words and figures, wrapped
  // to the map's width (about 6.6 px a character at 12 px), clear of the inset.
  const double captionTop = kTop + f.Height() + kBottom;
  // A map 720 px wide allows 720 / 6.6, or 109 whole characters a line.
  const std::vector<std::string> captionLines = WrappedCaption(scene.caption, f.Width() / 6.6);
  // Two lines take 2 * 18 + 6 = 42 px; an empty caption takes none.
  const double captionHeight = captionLines.empty() ? 0.0 : 18.0 * captionLines.size() + 6.0;
  const double height = std::max(captionTop + captionHeight,
                                 inset.empty() ? 0.0 : insetTop + insetSize + INSET_CAPTION_HEIGHT);
  std::string caption;
  for (std::size_t i = 0; i < captionLines.size(); ++i) {
    caption += "  <text class=\"caption\" x=\"" + Px(kLeft) + "\" y=\"" +
               Px(captionTop + 14.0 + 18.0 * static_cast<double>(i)) + "\" font-size=\"12\">" +
               XmlEscaped(captionLines[i]) + "</text>\n";
  }
  const std::string clip = "map-area";
  // Shared by the clip path, the sea background and the border, so that the three coincide.
  const std::string mapRect = "x=\"" + Px(kLeft) + "\" y=\"" + Px(kTop) + "\" width=\"" +
                              Px(f.Width()) + "\" height=\"" + Px(f.Height()) + "\"";
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Px(width) + "\" height=\"" +
         Px(height) + "\" viewBox=\"0 0 " + Px(width) + " " + Px(height) +
         "\" font-family=\"DejaVu Sans, Arial, Helvetica, sans-serif\">\n";
  svg += "  <title>" + XmlEscaped(scene.title) + "</title>\n";
  // The id must match the one that Graticule and the clipped groups refer to.
  svg += "  <defs><clipPath id=\"" + clip + "\"><rect " + mapRect + "/></clipPath></defs>\n";
  svg += "  <rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";
  svg += "  <text x=\"" + Px(kLeft) + "\" y=\"26\" font-size=\"15\" font-weight=\"bold\">" +
         XmlEscaped(scene.title) + "</text>\n";
  svg += "  <rect " + mapRect + " fill=\"#e4eef7\"/>\n";
  svg += "  <g clip-path=\"url(#" + clip + ")\">\n" + Land(f) + "  </g>\n";
  // Outside the clipped groups because its degree labels lie beyond the map's edge; Graticule
  // clips its lines itself.
  svg += Graticule(f, clip);
  // Markers come last in the group so that lines, scatter and ellipses cannot cover them.
  svg += "  <g clip-path=\"url(#" + clip + ")\">\n" + Windows(f, scene) + Lines(f, scene) +
         Scatter(f, scene) + Ellipses(f, scene) + Markers(f, scene) + "  </g>\n";
  svg += ScaleBarSvg(f);
  // Drawn after the contents, so that land and lines ending at the edge do not paint over the
  // border.
  svg += "  <rect " + mapRect + " fill=\"none\" stroke=\"#333\" stroke-width=\"1\"/>\n";
  svg += legend + inset + caption;
  svg += "</svg>\n";
  return svg;
}

}  // namespace tuka_tool

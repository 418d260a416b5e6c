/*
 * Draws coverage results as one SVG: two recovery panels side by side, a legend below them and,
 * when accuracy was predicted, a third panel coloured by CEP95. The left panel's frame is computed
 * from the sites, and the other two are copies moved elsewhere, which lets one land outline serve
 * all three. What differs between panels is the function that picks a cell's colour. Text is
 * appended in painting order, since later SVG elements cover earlier ones.
 */
#include "runs/coverage_map.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "fix/scenario_windows.h"
#include "geodetic_conversion.h"
#include "io/xml_text.h"
#include "maps/map_scene.h"
#include "maps/svg_map_frame.h"
#include "maps/svg_symbols.h"
#include "runs/coverage_accuracy.h"
#include "runs/coverage_report.h"
#include "scenario/scenario_satellites.h"

namespace tuka_tool {
namespace {

const char* const kRecoveredColour = "#1a9850";
const char* const kAmbiguousColour = "#f39c12";
const char* const kNotRecoveredColour = "#c0392b";
// Grey is not on the CEP95 colour ramp, so a cell without a value cannot be taken for a class.
const char* const kNoCepColour = "#b8b8b8";

constexpr double kPanelWidth = 560.0;  // px
constexpr double kMarginLeft = 48.0;
constexpr double kGap = 56.0;  // between the panels
constexpr double kTop = 78.0;
constexpr double kLegendHeight = 64.0;

using Panel = SvgMapFrame;

// The emitters' cells, unwrapped around the middle of the auto window, with
// a margin of one cell.
Panel PanelOf(const std::vector<CoverageSite>& sites, double step_deg, double middle_deg) {
  // These bounds stand only when there are no sites: 180 degrees of longitude about the middle,
  // and all latitudes.
  Panel p{middle_deg - 90.0, middle_deg + 90.0, -90.0, 90.0, 1.0, kMarginLeft, kTop};
  bool first = true;
  for (const CoverageSite& site : sites) {
    // Shifts the longitude by whole turns to within 180 degrees of the middle: with the middle at
    // 179, an emitter at -179 is placed at 181, beside its neighbours.
    const double lon =
        site.emitter.lon + 360.0 * std::round((middle_deg - site.emitter.lon) / 360.0);
    // A cell reaches half a step from its centre, so a full step leaves half a cell free around
    // the outermost ones.
    const double west = lon - step_deg, east = lon + step_deg;
    const double south = site.emitter.lat - step_deg, north = site.emitter.lat + step_deg;
    p.west = first ? west : std::min(p.west, west);
    // The first site replaces the default bounds instead of widening them; otherwise a small
    // region would still get the full default map.
    p.east = first ? east : std::max(p.east, east);
    p.south = first ? south : std::min(p.south, south);
    p.north = first ? north : std::max(p.north, north);
    first = false;
  }
  // The margin may reach past a pole, where there is no map to draw.
  p.south = std::max(p.south, -90.0);
  p.north = std::min(p.north, 90.0);
  // Pixels per degree, used for latitude as well: 140 degrees across 560 px gives 4 px per degree,
  // and the panel's height follows from its latitudes.
  p.scale = kPanelWidth / (p.east - p.west);
  return p;
}

const char* ColourOf(Recovery recovery) {
  // There is no default label, so a compiler that checks enum switches can point out a Recovery
  // value added later.
  switch (recovery) {
    case Recovery::Recovered:
      return kRecoveredColour;
    case Recovery::Ambiguous:
      return kAmbiguousColour;
    case Recovery::NotRecovered:
      break;
  }
  return kNotRecoveredColour;
}

// The colour of a site's cell.
using CellColour = std::function<const char*(const CoverageSite&)>;

// One path per colour, a square subpath per emitter.
std::string Cells(const Panel& p, double step_deg, const std::vector<CoverageSite>& sites,
                  const CellColour& colourOf) {
  const double size = step_deg * p.scale;
  const std::string side = Px(size);
  // Keyed by the colour's text rather than its pointer, so equal colours share a path and the
  // output order is the same on every run.
  std::map<std::string, std::string> paths;  // colour -> path data
  for (const CoverageSite& site : sites) {
    // The site is the cell's centre, so the path starts half a cell up and to the left: an 8 px
    // cell centred on 100, 50 starts at 96, 46.
    const double x = p.X(p.Unwrapped(site.emitter.lon)) - 0.5 * size;
    const double y = p.Y(site.emitter.lat) - 0.5 * size;
    paths[colourOf(site)] +=
        "M" + Px(x) + " " + Px(y) + "h" + side + "v" + side + "h-" + side + "z";
  }
  std::string text;
  for (const auto& [colour, d] : paths) {
    text += "    <path d=\"" + d + "\" fill=\"" + colour + "\"/>\n";
  }
  return text;
}

CellColour RecoveryColours(bool automatic) {
  return [automatic](const CoverageSite& site) {
    return ColourOf(automatic ? site.automatic : site.specified);
  };
}

// Cells coloured by CEP95 class; grey where the auto window does not
// recover the emitter.
CellColour CepColours(const CepClasses& classes) {
  // The classes are captured by value, so the function stays valid after the caller's copy is
  // gone. The finite test comes first because a NaN would fall into class 0 and be painted as the
  // best accuracy.
  return [classes](const CoverageSite& site) {
    return std::isfinite(site.cep95) ? CepColour(classes, CepClassOf(classes, site.cep95))
                                     : kNoCepColour;
  };
}

std::string Graticule(const Panel& p) {
  GraticuleStyle style;
  style.step = 30.0;
  style.lonLabelDrop_px = 16.0;
  style.latLabelGap_px = 5.0;
  style.indent = "    ";
  style.pathAttributes =
      "fill=\"none\" stroke=\"#6b7c93\" stroke-width=\"0.5\" stroke-dasharray=\"2 3\"";
  style.labelAttributes = "font-size=\"11\" fill=\"#333\"";
  return GraticuleSvg(p, style);
}

std::string TriangleAt(double x_px, double y_px) {
  return TriangleSymbol(x_px, y_px, "fill=\"#111\" stroke=\"#fff\"");
}

std::string SquareAt(double x_px, double y_px) {
  return SquareSymbol(x_px, y_px, 9, "fill=\"#1f77b4\" stroke=\"#fff\"");
}

std::string Swatch(double x_px, double y_px, const char* colour) {
  return "<rect x=\"" + Px(x_px - 6.0) + "\" y=\"" + Px(y_px - 6.0) +
         "\" width=\"12\" height=\"12\" fill=\"" + colour + "\"/>";
}

// Marks may lie outside the panel's bounds; PanelText calls this inside its clipped group, which
// cuts them off.
std::string Markers(const Panel& p, const Scenario& scenario) {
  std::string text;
  const auto below = [&](const SatState& satellite) {
    const GeoPoint s = tuka::SubSatellitePoint(satellite);
    // A position that does not convert to finite coordinates is skipped, as it has no place in the
    // drawing.
    if (std::isfinite(s.lon) && std::isfinite(s.lat)) {
      text += "    " + TriangleAt(p.X(p.Unwrapped(s.lon)), p.Y(s.lat)) + "\n";
    }
  };
  for (int k = 0; k < SatelliteCount(scenario.setup); ++k) below(SatelliteState(scenario, k));
  // StationOf gives a pointer, and null means that this setup has no station to mark.
  if (const GeoPoint* r = StationOf(scenario.setup)) {
    text += "    " + SquareAt(p.X(p.Unwrapped(r->lon)), p.Y(r->lat)) + "\n";
  }
  return text;
}

// Places a window by its middle, so that one crossing the 180th meridian stays in one piece: for
// 150 to 210 the middle is 180, and the west edge is 30 degrees west of wherever that is drawn.
std::string WindowRect(const Panel& p, const SearchBox& box) {
  // Latitudes past a pole are cut, since the window's limits are not bound to the map.
  const double south = std::max(box.latMin, -90.0);
  const double north = std::min(box.latMax, 90.0);
  const double west =
      p.Unwrapped(0.5 * (box.lonMin + box.lonMax)) - 0.5 * (box.lonMax - box.lonMin);
  return "    <rect x=\"" + Px(p.X(west)) + "\" y=\"" + Px(p.Y(north)) + "\" width=\"" +
         Px((box.lonMax - box.lonMin) * p.scale) + "\" height=\"" + Px((north - south) * p.scale) +
         "\" fill=\"none\" stroke=\"#222\" stroke-width=\"1.4\" stroke-dasharray=\"7 4\"/>\n";
}

// `id` names the clip path and must be unique in the document, or a panel could be clipped to
// another's rectangle. `p` must have the bounds and scale of the left panel, because the shared
// land outline is only shifted, not redrawn; its left and top may differ.
std::string PanelText(const Panel& p, const std::string& id, const std::string& title,
                      const Scenario& scenario, double step, const std::vector<CoverageSite>& sites,
                      const CellColour& colourOf, const ScenarioWindows& specified) {
  // The same rectangle serves as the clip, the sea and the final frame.
  const std::string rect = "x=\"" + Px(p.left) + "\" y=\"" + Px(p.top) + "\" width=\"" +
                           Px(p.Width()) + "\" height=\"" + Px(p.Height()) + "\"";
  // The land of the first panel, moved across to this one.
  const std::string land = "xlink:href=\"#land\" transform=\"translate(" +
                           Px(p.left - kMarginLeft) + " " + Px(p.top - kTop) + ")\"";
  std::string text = "  <clipPath id=\"" + id + "\"><rect " + rect + "/></clipPath>\n";
  text += "  <text x=\"" + Px(p.left) + "\" y=\"" + Px(p.top - 10.0) +
          "\" font-size=\"13\" font-weight=\"bold\">" + XmlEscaped(title) + "</text>\n";
  text += "  <rect " + rect + " fill=\"#e4eef7\"/>\n";
  text += "  <g clip-path=\"url(#" + id + ")\">\n";
  text += "    <use " + land + " fill=\"#e9e4d4\" fill-rule=\"evenodd\"/>\n";
  // The opacity is on the group, so the cells are blended as one layer and small overlaps between
  // them do not show darker.
  text += "    <g opacity=\"0.8\">\n" + Cells(p, step, sites, colourOf) + "    </g>\n";
  // The coast is drawn again as an outline over the cells, which would otherwise hide it.
  text += "    <use " + land + " fill=\"none\" stroke=\"#3d3a33\" stroke-width=\"0.6\"/>\n";
  // The caller passes the specified windows for each panel, so the auto panel also shows the
  // specified one for comparison.
  text += WindowRect(p, specified.lineB);
  // One satellite's lines each have a window of their own.
  if (std::holds_alternative<OneSatelliteMeasurements>(scenario.setup)) {
    text += WindowRect(p, specified.lineA);
  }
  text += Markers(p, scenario);
  text += "  </g>\n";
  // From here on the drawing is outside the clipped group, so labels beside the map are not cut
  // off. The frame comes last to cover the ragged edges of what was clipped.
  text += Graticule(p);
  text += ScaleBarSvg(p);
  text += "  <rect " + rect + " fill=\"none\" stroke=\"#333\"/>\n";
  return text;
}

// With 200 emitters, 150 recovered and 20 ambiguous, the title reads 75.0 % and 10.0 %. No
// emitters gives zeros instead of a division by zero.
std::string ShareTitle(const char* window, const CoverageShares& shares) {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, "%s: %.1f %% recovered, %.1f %% ambiguous", window,
                shares.emitters ? 100.0 * shares.recovered / shares.emitters : 0.0,
                shares.emitters ? 100.0 * shares.ambiguous / shares.emitters : 0.0);
  return buffer;
}

// The legend below the panels, from `legendTop` (px) down: the kinds of cell
// that either panel shows, the window and the markers.
std::string CoverageLegend(const Scenario& scenario, const std::vector<CoverageSite>& sites,
                           double legendTop_px) {
  std::string text;
  char recovered[96], ambiguous[160];
  // The distances come from the constants that ClassifyFix uses, so the legend follows if they
  // change.
  std::snprintf(recovered, sizeof recovered, "recovered (a candidate within %.0f km)",
                RECOVERED_WITHIN_M / 1000.0);
  std::snprintf(ambiguous, sizeof ambiguous, "ambiguous (another solution within %.0f km)",
                AMBIGUOUS_WITHIN_M / 1000.0);
  const double y1 = legendTop_px + 10.0, y2 = legendTop_px + 34.0;
  const double x0 = kMarginLeft + 8.0, x1 = kMarginLeft + 330.0, x2 = kMarginLeft + 760.0;
  text += "  <g font-size=\"12\" fill=\"#111\">\n";
  // Centres the symbol on x, y and puts the label 14 px to its right; the label is escaped, the
  // symbol is markup and is not.
  const auto entry = [&text](double x, double y, const std::string& symbol,
                             const std::string& label) {
    text += "    " + symbol + "<text x=\"" + Px(x + 14.0) + "\" y=\"" + Px(y + 4.0) + "\">" +
            XmlEscaped(label) + "</text>\n";
  };
  const CoverageShares a = SharesOf(sites, false), b = SharesOf(sites, true);
  // `recovered` is taken to include the ambiguous emitters. If all 5 recovered emitters of a panel
  // are ambiguous, that panel has no plain green cell, and the entry appears only if the other
  // panel has one.
  if (a.recovered > a.ambiguous || b.recovered > b.ambiguous) {
    entry(x0, y1, Swatch(x0, y1, kRecoveredColour), recovered);
  }
  if (a.recovered < a.emitters || b.recovered < b.emitters) {
    entry(x0, y2, Swatch(x0, y2, kNotRecoveredColour), "not recovered");
  }
  if (a.ambiguous + b.ambiguous > 0) entry(x1, y1, Swatch(x1, y1, kAmbiguousColour), ambiguous);
  // The window and the sub-satellite entry do not depend on the results, unlike the cell colours
  // above.
  entry(x1, y2,
        "<path d=\"M" + Px(x1 - 8.0) + " " + Px(y2) + "H" + Px(x1 + 8.0) +
            "\" stroke=\"#222\" stroke-width=\"1.4\" stroke-dasharray=\"5 3\"/>",
        "specified window");
  entry(x2, y1, TriangleAt(x2, y1), "sub-satellite point");
  if (HasStation(scenario.setup)) entry(x2, y2, SquareAt(x2, y2), "reference station");
  text += "  </g>\n";
  return text;
}

// The accuracy panel: the auto window's cells coloured by predicted CEP95,
// with its legend of classes to the right; `p` placed at its own top.
std::string CepPanelText(const Panel& p, const Scenario& scenario, double step_deg,
                         const std::vector<CoverageSite>& sites, const ScenarioWindows& specified) {
  // The same classes colour the cells and fill the legend, so the two cannot disagree.
  const CepClasses classes = CepClassesOf(sites);
  std::string text = PanelText(p, "cep-panel", "predicted CEP95 of the fix (auto window)", scenario,
                               step_deg, sites, CepColours(classes), specified);
  const double x = p.left + p.Width() + 30.0;
  double y = p.top + 10.0;
  text += "  <g font-size=\"12\" fill=\"#111\">\n    <text x=\"" + Px(x - 6.0) + "\" y=\"" +
          Px(y + 4.0) + "\" font-weight=\"bold\">CEP95</text>\n";
  const auto entry = [&](const char* colour, const std::string& name) {
    // `entry` moves y down before it draws, so the calls must come in reading order. With three
    // classes the rows lie 32, 54 and 76 px below the panel's top, and the grey one at 98.
    y += 22.0;
    text += "    " + Swatch(x, y, colour) + "<text x=\"" + Px(x + 14.0) + "\" y=\"" + Px(y + 4.0) +
            "\">" + XmlEscaped(name) + "</text>\n";
  };
  for (std::size_t k = 0; k < classes.Count(); ++k) {
    entry(CepColour(classes, k), CepClassName(classes, k));
  }
  entry(kNoCepColour, "not recovered (auto window)");
  return text + "  </g>\n";
}

}  // namespace

// Lays out the page from top to bottom first, then writes it. `step_deg` must be the step the
// sites were made with, as it sets the size of the cells.
std::string CoverageSvg(const Scenario& scenario, double step_deg,
                        const std::vector<CoverageSite>& sites) {
  // The auto window gives only the longitude on which the map is centred; its own outline is not
  // drawn.
  const ScenarioWindows automatic = WindowsFor(scenario, WindowChoice{WindowMode::Auto, 0.0});
  const ScenarioWindows specified = WindowsFor(scenario, WindowChoice{});
  const Panel left =
      PanelOf(sites, step_deg, 0.5 * (automatic.lineB.lonMin + automatic.lineB.lonMax));
  // Copies of the left panel keep its bounds and scale, as the shared land outline requires.
  Panel right = left;
  right.left = left.left + left.Width() + kGap;
  const double width = right.left + right.Width() + 16.0;
  const double legendTop = kTop + left.Height() + 34.0;
  // With noise, the accuracy below the legend, under the left panel.
  Panel accuracy = left;
  accuracy.top = legendTop + kLegendHeight + 40.0;
  const bool withAccuracy = HasAccuracy(sites);
  // Without accuracy the page ends below the legend, so no empty space is left for the third
  // panel.
  const double height =
      withAccuracy ? accuracy.top + accuracy.Height() + 40.0 : legendTop + kLegendHeight;
  const std::string title =
      (scenario.name.empty() ? SetupDescription(scenario.setup) : scenario.name) +
      ": where a fix recovers the emitter";
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg +=
      "<svg xmlns=\"http://www.w3.org/2000/svg\" "
      "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" +
      Px(width) + "\" height=\"" + Px(height) + "\" viewBox=\"0 0 " + Px(width) + " " + Px(height) +
      "\" font-family=\"DejaVu Sans, Arial, Helvetica, sans-serif\">\n";
  svg += "  <title>" + XmlEscaped(title) + "</title>\n";
  // Defined once in the left panel's coordinates; each panel refers to it by this id.
  svg += "  <defs><path id=\"land\" d=\"" + LandPathData(left) + "\"/></defs>\n";
  svg += "  <rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";
  // The title can hold the scenario's own name, in which characters such as & or < would break the
  // XML.
  svg += "  <text x=\"" + Px(kMarginLeft) + "\" y=\"24\" font-size=\"15\" font-weight=\"bold\">" +
         XmlEscaped(title) + "</text>\n";
  svg += PanelText(left, "specified-panel",
                   ShareTitle("specified window (\u00b130\u00b0)", SharesOf(sites, false)),
                   scenario, step_deg, sites, RecoveryColours(false), specified);
  svg += PanelText(right, "auto-panel", ShareTitle("auto window", SharesOf(sites, true)), scenario,
                   step_deg, sites, RecoveryColours(true), specified);
  svg += CoverageLegend(scenario, sites, legendTop);
  if (withAccuracy) svg += CepPanelText(accuracy, scenario, step_deg, sites, specified);
  char note[200];
  std::snprintf(note, sizeof note,
                "emitters every %g\u00b0 seen by every satellite, exact measurements", step_deg);
  svg += "  <text x=\"" + Px(kMarginLeft) + "\" y=\"44\" font-size=\"12\" fill=\"#444\">" +
         XmlEscaped(note) + "</text>\n";
  svg += "</svg>\n";
  return svg;
}

}  // namespace tuka_tool

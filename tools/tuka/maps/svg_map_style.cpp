/*
 * Builds the SVG elements for single map marks and picks the colour and dash of a scene's lines.
 * MarkerSymbol sends a marker's kind to its shape, with the position already in page pixels.
 * LineStyleOf asks GroupIndex for the line's set and counts the earlier lines of that set, so a
 * style depends on the order of scene.lines. Nothing is kept between calls, so the same scene and
 * index give the same style wherever they are asked for.
 */
#include "maps/svg_map_style.h"

#include <algorithm>
#include <vector>

#include "maps/svg_map_frame.h"
#include "maps/svg_symbols.h"

namespace tuka_tool {

std::string TriangleAt(double x_px, double y_px) {
  return TriangleSymbol(x_px, y_px, "fill=\"#222\"");
}

std::string SquareAt(double x_px, double y_px) {
  return SquareSymbol(
      x_px, y_px, 10,
      "fill=\"" + std::string(SVG_STATION_COLOUR) + "\" stroke=\"#111\" stroke-width=\"1\"");
}

std::string CircleAt(double x_px, double y_px) {
  return "<circle cx=\"" + Px(x_px) + "\" cy=\"" + Px(y_px) + "\" r=\"7\" fill=\"" +
         SVG_CANDIDATE_COLOUR + "\" stroke=\"#111\" stroke-width=\"1\"/>";
}

std::string CrossAt(double x_px, double y_px) {
  // Two separate diagonals, 10 px across. Neither encloses an area, so the default fill paints
  // nothing and the stroke alone shows.
  return "<path d=\"M" + Px(x_px - 5.0) + " " + Px(y_px - 5.0) + "L" + Px(x_px + 5.0) + " " +
         Px(y_px + 5.0) + "M" + Px(x_px - 5.0) + " " + Px(y_px + 5.0) + "L" + Px(x_px + 5.0) + " " +
         Px(y_px - 5.0) + "\" stroke=\"#111\" stroke-width=\"2.2\"/>";
}

std::string MarkerSymbol(MarkerKind kind, double x_px, double y_px) {
  switch (kind) {
    case MarkerKind::SubSatellitePoint:
      return TriangleAt(x_px, y_px);
    case MarkerKind::ReferenceStation:
      return SquareAt(x_px, y_px);
    case MarkerKind::Candidate:
      return CircleAt(x_px, y_px);
    case MarkerKind::Truth:
      return CrossAt(x_px, y_px);
    case MarkerKind::Rejected:
      return "<circle cx=\"" + Px(x_px) + "\" cy=\"" + Px(y_px) +
             "\" r=\"7\" fill=\"none\" stroke=\"#777\" stroke-width=\"1.5\" "
             "stroke-dasharray=\"3 2\"/>";
    case MarkerKind::ReferenceEmitter:
      return DiamondSymbol(
          x_px, y_px, 7.0,
          "fill=\"#fff\" stroke=\"" + std::string(SVG_STATION_COLOUR) + "\" stroke-width=\"2.4\"");
  }
  return "";
}

// rx_px must be the semi-major axis for the turn to mean what it says. With fromNorth_deg = 30 the
// rotation is -60: SVG turns clockwise for positive angles, so the axis goes from east 60 degrees
// back towards north.
std::string EllipseSymbol(double x_px, double y_px, double rx_px, double ry_px,
                          double fromNorth_deg) {
  // An SVG ellipse's rx lies along the page's x axis: a turn of 90 degrees
  // brings the major axis to north, then `fromNorth_deg` clockwise.
  return "<ellipse cx=\"" + Px(x_px) + "\" cy=\"" + Px(y_px) + "\" rx=\"" + Px(rx_px) + "\" ry=\"" +
         Px(ry_px) + "\" transform=\"rotate(" + Px(fromNorth_deg - 90.0) + " " + Px(x_px) + " " +
         Px(y_px) + ")\" fill=\"" + SVG_CANDIDATE_COLOUR + "\" fill-opacity=\"0.15\" stroke=\"" +
         SVG_CANDIDATE_COLOUR + "\" stroke-width=\"1.6\"/>";
}

std::size_t GroupIndex(const MapScene& scene, const std::string& group) {
  std::vector<std::string> seen;
  for (const MapLine& line : scene.lines) {
    if (std::find(seen.begin(), seen.end(), line.group) == seen.end()) seen.push_back(line.group);
    if (line.group == group) break;
  }
  // For groups A, A, B a search for B gives 1. A group that no line has gives the number of
  // distinct groups, one past the last valid index.
  return static_cast<std::size_t>(std::find(seen.begin(), seen.end(), group) - seen.begin());
}

SvgLineStyle LineStyleOf(const MapScene& scene, std::size_t index) {
  const MapLine& line = scene.lines[index];
  // Lines without a group alternate by their place in the whole scene; `index` must be below
  // scene.lines.size().
  if (line.group.empty()) return {SVG_LINE_COLOURS[index % 2], ""};
  // Ten colours that print and project apart (Tableau's ten).
  static const char* colours[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd", "#8c564b",
                                  "#e377c2", "#17becf", "#bcbd22", "#ff7f0e", "#7f7f7f"};
  static const char* dashes[] = {"", "9 5", "2 4", "12 4 2 4", "5 3", "12 3 2 3 2 3"};
  const std::size_t set = GroupIndex(scene, line.group);
  std::size_t within = 0;
  for (std::size_t i = 0; i < index; ++i) within += scene.lines[i].group == line.group ? 1 : 0;
  // The seventh line of a set is solid again, as 6 % 6 is 0. In set 12 the first line takes colour
  // 2 and, being solid, the "14 3" dash; its other lines keep their usual dashes.
  std::string dash = dashes[within % 6];
  // Past ten sets the colours come round again: a second dash tells them apart.
  if (set >= 10 && dash.empty()) dash = "14 3";
  return {colours[set % 10], dash};
}

}  // namespace tuka_tool

#include "maps/svg_map_style.h"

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
  }
  return "";
}

std::string EllipseSymbol(double x_px, double y_px, double rx_px, double ry_px,
                          double fromNorth_deg) {
  // An SVG ellipse's rx lies along the page's x axis: a turn of 90 degrees
  // brings the major axis to north, then `fromNorth_deg` clockwise.
  return "<ellipse cx=\"" + Px(x_px) + "\" cy=\"" + Px(y_px) + "\" rx=\"" + Px(rx_px) + "\" ry=\"" +
         Px(ry_px) + "\" transform=\"rotate(" + Px(fromNorth_deg - 90.0) + " " + Px(x_px) + " " +
         Px(y_px) + ")\" fill=\"" + SVG_CANDIDATE_COLOUR + "\" fill-opacity=\"0.15\" stroke=\"" +
         SVG_CANDIDATE_COLOUR + "\" stroke-width=\"1.6\"/>";
}

}  // namespace tuka_tool

#include "maps/svg_symbols.h"

#include "maps/svg_map_frame.h"

namespace tuka_tool {
namespace {

std::string TriangleAt(double x, double y) {
  return "<path d=\"M" + Px(x) + " " + Px(y - 6.0) + "L" + Px(x + 5.5) + " " + Px(y + 4.0) + "L" +
         Px(x - 5.5) + " " + Px(y + 4.0) + "Z\" fill=\"#222\"/>";
}

std::string SquareAt(double x, double y) {
  return "<rect x=\"" + Px(x - 5.0) + "\" y=\"" + Px(y - 5.0) +
         "\" width=\"10\" height=\"10\" fill=\"" + kStationColour +
         "\" stroke=\"#111\" stroke-width=\"1\"/>";
}

std::string CircleAt(double x, double y) {
  return "<circle cx=\"" + Px(x) + "\" cy=\"" + Px(y) + "\" r=\"7\" fill=\"" + kCandidateColour +
         "\" stroke=\"#111\" stroke-width=\"1\"/>";
}

std::string CrossAt(double x, double y) {
  return "<path d=\"M" + Px(x - 5.0) + " " + Px(y - 5.0) + "L" + Px(x + 5.0) + " " + Px(y + 5.0) +
         "M" + Px(x - 5.0) + " " + Px(y + 5.0) + "L" + Px(x + 5.0) + " " + Px(y - 5.0) +
         "\" stroke=\"#111\" stroke-width=\"2.2\"/>";
}

}  // namespace

std::string Symbol(MarkerKind kind, double x, double y) {
  switch (kind) {
    case MarkerKind::SubSatellitePoint:
      return TriangleAt(x, y);
    case MarkerKind::ReferenceStation:
      return SquareAt(x, y);
    case MarkerKind::Candidate:
      return CircleAt(x, y);
    case MarkerKind::Truth:
      return CrossAt(x, y);
  }
  return "";
}

std::string EllipseSymbol(double x, double y, double rx, double ry, double fromNorth) {
  // An SVG ellipse's rx lies along the page's x axis: a turn of 90 degrees
  // brings the major axis to north, then `fromNorth` clockwise.
  return "<ellipse cx=\"" + Px(x) + "\" cy=\"" + Px(y) + "\" rx=\"" + Px(rx) + "\" ry=\"" + Px(ry) +
         "\" transform=\"rotate(" + Px(fromNorth - 90.0) + " " + Px(x) + " " + Px(y) +
         ")\" fill=\"" + kCandidateColour + "\" fill-opacity=\"0.15\" stroke=\"" +
         kCandidateColour + "\" stroke-width=\"1.6\"/>";
}

}  // namespace tuka_tool

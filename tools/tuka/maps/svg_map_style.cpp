#include "maps/svg_map_style.h"

#include "maps/svg_map_frame.h"
#include "maps/svg_symbols.h"

namespace tuka_tool {

std::string TriangleAt(double x, double y) { return TriangleSymbol(x, y, "fill=\"#222\""); }

std::string SquareAt(double x, double y) {
  return SquareSymbol(
      x, y, 10,
      "fill=\"" + std::string(SVG_STATION_COLOUR) + "\" stroke=\"#111\" stroke-width=\"1\"");
}

std::string CircleAt(double x, double y) {
  return "<circle cx=\"" + Px(x) + "\" cy=\"" + Px(y) + "\" r=\"7\" fill=\"" +
         SVG_CANDIDATE_COLOUR + "\" stroke=\"#111\" stroke-width=\"1\"/>";
}

std::string CrossAt(double x, double y) {
  return "<path d=\"M" + Px(x - 5.0) + " " + Px(y - 5.0) + "L" + Px(x + 5.0) + " " + Px(y + 5.0) +
         "M" + Px(x - 5.0) + " " + Px(y + 5.0) + "L" + Px(x + 5.0) + " " + Px(y - 5.0) +
         "\" stroke=\"#111\" stroke-width=\"2.2\"/>";
}

std::string MarkerSymbol(MarkerKind kind, double x, double y) {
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

}  // namespace tuka_tool

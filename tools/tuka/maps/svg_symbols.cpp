/*
 * Writes the shared point symbols as single SVG elements around a page position. Page y grows
 * downwards, so subtracting from y moves a corner up; `style` is pasted in as it comes and must
 * already be valid attributes.
 */
#include "maps/svg_symbols.h"

#include "maps/svg_map_frame.h"

namespace tuka_tool {

std::string TriangleSymbol(double x_px, double y_px, const std::string& style) {
  // The apex is 6 px above the point and the base 4 px below it, 11 px wide.
  return "<path d=\"M" + Px(x_px) + " " + Px(y_px - 6.0) + "L" + Px(x_px + 5.5) + " " +
         Px(y_px + 4.0) + "L" + Px(x_px - 5.5) + " " + Px(y_px + 4.0) + "Z\" " + style + "/>";
}

std::string SquareSymbol(double x_px, double y_px, int side_px, const std::string& style) {
  // A rect is placed by its top left corner: side 10 at (100, 50) starts at (95, 45).
  const double half = 0.5 * side_px;
  const std::string side = std::to_string(side_px);
  return "<rect x=\"" + Px(x_px - half) + "\" y=\"" + Px(y_px - half) + "\" width=\"" + side +
         "\" height=\"" + side + "\" " + style + "/>";
}

std::string DiamondSymbol(double x_px, double y_px, double half_px, const std::string& style) {
  return "<path d=\"M" + Px(x_px) + " " + Px(y_px - half_px) + "L" + Px(x_px + half_px) + " " +
         Px(y_px) + "L" + Px(x_px) + " " + Px(y_px + half_px) + "L" + Px(x_px - half_px) + " " +
         Px(y_px) + "Z\" " + style + "/>";
}

}  // namespace tuka_tool

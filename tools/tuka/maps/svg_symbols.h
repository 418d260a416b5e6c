// The point symbols that the tool's SVG maps share, drawn at a point of the
// page; each map gives its own colours.
#pragma once

#include <string>

namespace tuka_tool {

// A triangle standing on (x_px, y_px), as a sub-satellite point is marked;
// `style` holds its paint attributes (fill="..." ...).
std::string TriangleSymbol(double x_px, double y_px, const std::string& style);

// A square of side `side_px` centred on (x_px, y_px), as the reference
// station is marked.
std::string SquareSymbol(double x_px, double y_px, int side_px, const std::string& style);

// A diamond of half-diagonal `half_px` centred on (x_px, y_px), as a
// reference emitter is marked.
std::string DiamondSymbol(double x_px, double y_px, double half_px, const std::string& style);

}  // namespace tuka_tool

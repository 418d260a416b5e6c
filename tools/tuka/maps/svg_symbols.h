// The symbols and colours of the lines and markers on the tool's SVG maps,
// shared by the map, its legend and its inset.
#pragma once

#include <string>

#include "maps/map_scene.h"

namespace tuka_tool {

inline constexpr const char* kLineColours[] = {"#d62728", "#1f77b4"};
inline constexpr const char* kScatterColour = "#6a3d9a";
inline constexpr const char* kStationColour = "#2ca02c";
inline constexpr const char* kCandidateColour = "#ff7f0e";

// Half the size of each marker's symbol, px.
inline constexpr double kSymbolRadius = 7.0;

// A triangle (sub-satellite point), square (station), circle (candidate) or
// cross (truth) centred on (x, y), px.
std::string Symbol(MarkerKind kind, double x, double y);

// An error ellipse centred on (x, y) with semi-axes rx, ry (px), its major
// axis turned `fromNorth` degrees clockwise from the page's up.
std::string EllipseSymbol(double x, double y, double rx, double ry, double fromNorth);

}  // namespace tuka_tool

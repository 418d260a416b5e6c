// The colours and point symbols of the map writer's SVG maps, shared by the
// map and its legend. Symbols are drawn at a point of the page (px).
#pragma once

#include <string>

#include "maps/map_scene.h"

namespace tuka_tool {

// The lines take these colours in turn.
inline constexpr const char* SVG_LINE_COLOURS[] = {"#d62728", "#1f77b4"};

// How line `index` of `scene` is drawn: a scenario's lines alternate
// SVG_LINE_COLOURS, solid; a campaign's take one colour per set (ten that
// stay apart, then again with a heavier dash) and one dash per line within
// the set (solid, dashed, dotted and three more).
struct SvgLineStyle {
  std::string colour;
  std::string dash;  // stroke-dasharray, "" for solid
};
SvgLineStyle LineStyleOf(const MapScene& scene, std::size_t index);

// The sets of a scene's lines in the order they first come, and the index of
// `group` among them.
std::size_t GroupIndex(const MapScene& scene, const std::string& group);
inline constexpr const char* SVG_STATION_COLOUR = "#2ca02c";
inline constexpr const char* SVG_CANDIDATE_COLOUR = "#ff7f0e";
inline constexpr const char* SVG_SCATTER_COLOUR = "#6a3d9a";

// A sub-satellite point, the reference station, a candidate and the true
// emitter.
std::string TriangleAt(double x_px, double y_px);
std::string SquareAt(double x_px, double y_px);
std::string CircleAt(double x_px, double y_px);
std::string CrossAt(double x_px, double y_px);

// The symbol of a marker of `kind`.
std::string MarkerSymbol(MarkerKind kind, double x_px, double y_px);

// Half the size of a marker's symbol, px.
inline constexpr double SVG_SYMBOL_RADIUS_PX = 7.0;

// An error ellipse centred on (x_px, y_px) with semi-axes rx_px and ry_px,
// its major axis turned `fromNorth_deg` clockwise from the page's up.
std::string EllipseSymbol(double x_px, double y_px, double rx_px, double ry_px,
                          double fromNorth_deg);

}  // namespace tuka_tool

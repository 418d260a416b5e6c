// The legend beside the map writer's SVG map.
#pragma once

#include <string>

#include "maps/map_scene.h"
#include "maps/svg_map_frame.h"

namespace tuka_tool {

// Width of the legend's box, px: room for its longest text at 12 px (about
// 7 px a character).
double SvgLegendWidth(const MapScene& scene);

// A box with its top left corner at (left_px, top_px): a sample and a name
// for each line that reaches the view of `frame`, the window(s) where an edge
// is in view, and each kind of marker, ellipse and scatter the view shows;
// nothing for what lies outside it. `bottom_px` receives the box's lower
// edge.
std::string SvgLegend(const SvgMapFrame& frame, const MapScene& scene, double left_px,
                      double top_px, double& bottom_px);

}  // namespace tuka_tool

// The legend beside the map writer's SVG map.
#pragma once

#include <string>

#include "maps/map_scene.h"

namespace tuka_tool {

// Width of the legend's box, px: room for its longest text at 12 px (about
// 7 px a character).
double SvgLegendWidth(const MapScene& scene);

// A box with its top left corner at (left_px, top_px): a sample and a name
// for each line, the window(s), and each kind of marker, ellipse and
// scatter the scene holds.
std::string SvgLegend(const MapScene& scene, double left_px, double top_px);

}  // namespace tuka_tool

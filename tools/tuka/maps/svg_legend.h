// The legend of a map of the tool: an entry for each kind of thing the view
// shows, and nothing for what lies outside it.
#pragma once

#include <string>

#include "maps/map_scene.h"
#include "maps/svg_map_frame.h"

namespace tuka_tool {

// Room for the legend's longest text at 12 px (about 7 px a character).
double LegendWidth(const MapScene& scene);

// The legend's box and entries at (left, top) on the page: the lines that
// reach the view, the window where an edge of it is in view, the kinds of
// marker in view, the ellipses, the trial fixes. `bottom` receives the
// box's lower edge, px.
std::string SvgLegend(const SvgMapFrame& frame, const MapScene& scene, double left, double top,
                      double& bottom);

}  // namespace tuka_tool

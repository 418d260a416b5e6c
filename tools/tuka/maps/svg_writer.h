// A map scene as an SVG image: an equirectangular map of the window(s).
#pragma once

#include <string>

#include "maps/map_scene.h"

namespace tuka_tool {

// Land outlines, a graticule with labelled degrees, the window(s) dashed,
// the lines in distinct colours, the sub-satellite points, the reference
// station, the candidates and the true emitter, and a legend. Longitudes run
// on across the antimeridian as the window does.
std::string SvgText(const MapScene& scene);

}  // namespace tuka_tool

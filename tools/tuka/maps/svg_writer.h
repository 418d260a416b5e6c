// A map scene as an SVG image: an equirectangular map of the window(s).
#pragma once

#include <string>

#include "maps/map_scene.h"

namespace tuka_tool {

// Land outlines, a graticule with labelled degrees, the window(s) dashed,
// the lines in distinct colours, the sub-satellite points, the reference
// station, the candidates and the true emitter, a scale bar, and a legend of
// what is drawn. Labels are placed clear of each other. With error ellipses
// (and no focus), an inset below the legend shows the best candidate at the
// ellipse's scale (InsetSvg). Longitudes run on across the antimeridian as
// the window does.
std::string SvgText(const MapScene& scene);

}  // namespace tuka_tool

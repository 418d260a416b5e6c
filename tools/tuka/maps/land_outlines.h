// The land outlines drawn on the maps: Natural Earth's 1:110m land
// (public domain), compiled in from data/land_110m.inc.
#pragma once

#include <vector>

#include "maps/lon_lat.h"

namespace tuka_tool {

// Closed rings in degrees; holes (lakes, inland seas) are rings of their own,
// to be filled with the even-odd rule. Longitudes are continuous along each
// ring: one that crosses the antimeridian runs past +-180 (draw it shifted by
// 360 as well).
std::vector<Polyline> LandRings();

}  // namespace tuka_tool

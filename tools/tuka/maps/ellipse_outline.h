// The outline of an error ellipse on the map, as a closed polyline.
#pragma once

#include "DLL_TUKA.h"
#include "error/predicted_error.h"
#include "maps/lon_lat.h"

namespace tuka_tool {

// 73 points (the first repeated last) of the ellipse of `probability` (a
// share, 0 < p < 1)
// about `centre`, laid out in the tangent plane there; longitudes unwrapped
// to stay within 180 degrees of the centre's.
Polyline EllipseOutline(const GeoPoint& centre, const PredictedError& error, double probability);

}  // namespace tuka_tool

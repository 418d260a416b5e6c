// Whether a point lies in a scan window, the way the line traces see it.
#pragma once

#include "DLL_TUKA.h"

namespace tuka_tool {

// Whether `p` lies in `box`, within `tolerance_deg` on every side. The
// longitude is taken in the turn nearest the box's centre, so boxes that
// run past +-180 hold their points; a box whose latitudes run past a pole
// (the exports do not clamp them) also holds the points it scans beyond
// it, which lie on the far meridian.
bool WindowContains(const SearchBox& box, const GeoPoint& p, double tolerance_deg = 0.0);

}  // namespace tuka_tool

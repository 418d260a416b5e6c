// The window a line trace scans, centred between two sub-satellite points.
#pragma once

#include "DLL_TUKA.h"

namespace tuka {

// Plain means of the two latitudes and of the two longitudes, plus and minus
// halfWidth. Nothing treats the +-180 meridian specially and nothing clamps
// latitudes to +-90; NaN in a sub-satellite point gives NaN bounds.
SearchBox LineWindow(const GeoPoint& first, const GeoPoint& second, double halfWidth);

}  // namespace tuka

// How far apart two points on the Earth are.
#pragma once

#include "DLL_TUKA.h"

namespace tuka_tool {

// Straight-line distance between two geodetic points, in metres, on the
// library's ellipsoid.
double DistanceBetween(const GeoPoint& a, const GeoPoint& b);

}  // namespace tuka_tool

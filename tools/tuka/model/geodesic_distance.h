// Distances along the surface of the library's ellipsoid.
#pragma once

#include "DLL_TUKA.h"

namespace tuka_tool {

// The geodesic distance, in metres, between the points beneath `a` and `b` on
// the library's ellipsoid (a = 6378137.4 m, e^2 = 0.006694380069977785),
// solved with GeographicLib to about 15 nm: heights are ignored. Coincident
// points give 0; NaN coordinates give NaN.
double GeodesicDistance(const GeoPoint& a, const GeoPoint& b);

}  // namespace tuka_tool

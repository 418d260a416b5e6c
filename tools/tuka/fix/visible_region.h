// The part of the Earth that every one of a set of satellite positions sees
// above the horizon, and its latitude/longitude bounding box: the window
// that lets a fix find an emitter anywhere it can be observed.
#pragma once

#include <optional>
#include <vector>

#include "DLL_TUKA.h"
#include "earth_model.h"

namespace tuka_tool {

// Whether the satellite at `position` is at or above the horizon of `point`
// (at its own height): (position - X) . up >= 0, up being the ellipsoid's
// normal at the point, so it is the geodetic elevation that is tested, not a
// spherical approximation.
bool SeesAboveHorizon(const tuka::EcefPoint& position, const GeoPoint& point);

// Whether every satellite sees `point` above the horizon.
bool SeenByAll(const std::vector<tuka::EcefPoint>& satellites, const GeoPoint& point);

// Degrees added on every side of the region's box: far more than the
// sampling of its border can miss, so the box holds the whole region.
inline constexpr double VISIBLE_REGION_MARGIN = 1.0;

// The bounding box of the region of the ellipsoid (height 0) that every
// satellite sees above the horizon, widened by VISIBLE_REGION_MARGIN, with
// latitudes clamped to +-90. Longitudes form one contiguous range, which may
// run past +-180 (lonMin 100, lonMax 262, say); a region that holds a pole
// spans all 360 degrees, centred on the satellites' mean meridian, so its
// seam lies on the far side of the Earth. Nothing when the satellites see no
// point in common.
std::optional<SearchBox> VisibleRegionBox(const std::vector<tuka::EcefPoint>& satellites);

// The horizon of the satellite at `position` on the ellipsoid (height 0):
// `samples` points of the border of what it sees, at even azimuths about
// the point below it, each placed by bisection on the geodetic elevation
// test (to 1e-4 degree). Longitudes in (-180, 180]. Empty when the
// position is not finite or not above the ellipsoid.
std::vector<GeoPoint> HorizonOutline(const tuka::EcefPoint& position, int samples);

}  // namespace tuka_tool

// The local east-north-up frame of a point on the Earth, in which error
// ellipses are drawn and trial fixes are compared with the truth.
#pragma once

#include "DLL_TUKA.h"
#include "earth_model.h"

namespace tuka_tool {

struct LocalFrame {
  tuka::EcefPoint origin;  // m
  tuka::EcefPoint east;    // unit vectors, Earth-fixed
  tuka::EcefPoint north;
  tuka::EcefPoint up;  // the ellipsoid's normal (geodetic up)
};

// The frame at `point` (its geodetic longitude and latitude give the axes).
LocalFrame LocalFrameAt(const GeoPoint& point);

struct EastNorth {
  double east = 0.0;   // m
  double north = 0.0;  // m
};

// The east and north components of `p` - origin.
EastNorth EastNorthOf(const LocalFrame& frame, const tuka::EcefPoint& p);

// The geodetic point at `offset` from the origin in the frame's tangent
// plane (for drawing: the height it gets is not meaningful).
GeoPoint GeodeticAt(const LocalFrame& frame, const EastNorth& offset);

}  // namespace tuka_tool

// Polygons cut to a rectangle of longitude and latitude, so that a map holds
// only what it shows: a ring of a continent drawn at a scale of metres would
// otherwise reach millions of pixels off the page, which renderers drop.
#pragma once

#include "maps/lon_lat.h"

namespace tuka_tool {

// A rectangle in degrees; west < east, south < north.
struct LonLatBox {
  double west, east, south, north;
};

// The part of the closed `ring` inside `box` (Sutherland-Hodgman against the
// four sides; the ring need not repeat its first point). Parts of the ring
// outside the box come back as runs along its sides, so that a set of rings
// filled with the even-odd rule keeps its fill. Empty when nothing of the
// ring is inside; the ring itself when all of it is.
Polyline ClipRing(const Polyline& ring, const LonLatBox& box);

}  // namespace tuka_tool

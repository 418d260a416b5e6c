// Longitudes for formats that want them in [-180, 180]: wrapping, and
// cutting polylines and windows where they cross the antimeridian.
#pragma once

#include <vector>

#include "DLL_TUKA.h"
#include "maps/lon_lat.h"

namespace tuka_tool {

// The same meridian in (-180, 180], degrees.
double WrapLongitude(double lon_deg);

// An unwrapped polyline as wrapped pieces: where it crosses +-180 it ends on
// the antimeridian at the interpolated latitude, and the next piece starts
// there on the other side.
std::vector<Polyline> SplitAtAntimeridian(const Polyline& line);

// The window's rectangle in [-180, 180] longitude, latitudes held to +-90:
// one rectangle, or two where the window crosses the antimeridian. Each is
// a closed ring, counter-clockwise.
std::vector<Polyline> WindowRings(const SearchBox& box);

// A closed ring (longitudes unwrapped, as an ellipse's outline about its
// centre) as wrapped closed rings, counter-clockwise: one, or one on each
// side of the antimeridian where it crosses it.
std::vector<Polyline> RingsAtAntimeridian(const Polyline& ring);

}  // namespace tuka_tool

// A traced line as polylines. Each sample gives one or two longitudes at its
// latitude; consecutive samples are joined where the line continues, and a
// branch ends where it does not: a latitude skipped, or no crossing of the
// next latitude close enough in longitude. Where two branches end on the same
// latitude inside the window, the line turns there (the tip of a U): the two
// are joined into one. Where a line runs nearly along a parallel, its
// crossings of neighbouring latitudes lie far apart; an end continues there
// when the next crossing lies where the branch's own last step points.
#pragma once

#include <vector>

#include "DLL_TUKA.h"
#include "maps/lon_lat.h"

namespace tuka_tool {

// Largest longitude change, in degrees, between two joined samples; beyond
// it, largest miss of the branch's last step extended, plus that step.
inline constexpr double MAX_BRANCH_LONGITUDE_STEP = 3.0;

// Largest longitude gap, in degrees, across the tip of a turning line, plus
// five times the last step of the branch that reaches it.
inline constexpr double MAX_TIP_GAP = 10.0;

// `samples` in ascending latitude as a line export returns them (-1 marks a
// missing lon2), scanned every `latitudeStep` degrees over the window `box`.
// Longitudes stay as the export gives them (unwrapped). A branch may hold a
// single point.
std::vector<Polyline> LineBranches(const std::vector<LinePoint>& samples, double latitudeStep,
                                   const SearchBox& box);

}  // namespace tuka_tool

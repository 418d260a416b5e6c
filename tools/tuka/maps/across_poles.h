// Points and windows past a pole, folded across it. A window that runs past
// a pole is scanned at latitudes beyond +-90: a point (lon, 90 + d) there is
// the point (lon + 180, 90 - d) across the pole (and (lon, -90 - d) the point
// (lon + 180, -90 + d)). Every map file shows them where they lie.
#pragma once

#include <vector>

#include "DLL_TUKA.h"
#include "maps/lon_lat.h"

namespace tuka_tool {

// The point `p` (degrees, latitude within +-270) folded across the pole it
// runs past; a point within +-90 comes back as it is.
LonLat FoldedAcrossPole(const LonLat& p);

// A polyline (degrees, longitudes unwrapped) as pieces with every latitude
// within +-90: its points folded across the poles they run past, the line
// cut where it crosses a pole. The piece before a crossing ends on the pole
// and the next one starts there, both at the longitude of their own side.
// A line that stays within +-90 is the one piece; an empty line gives none.
std::vector<Polyline> FoldAcrossPoles(const Polyline& line);

// The window `box` (degrees) as boxes within +-90 of latitude: the box held
// to +-90 and, for each pole it runs past, the cap across that pole (the
// longitudes turned by 180 degrees, unwrapped). A box within +-90 comes back
// as it is.
std::vector<SearchBox> WindowAcrossPoles(const SearchBox& box);

// For the formats that want longitudes in [-180, 180] and latitudes in
// +-90: the pieces of FoldAcrossPoles, each cut at the antimeridian and
// wrapped (SplitAtAntimeridian), and the rings of WindowAcrossPoles, each
// as WindowRings gives them.
std::vector<Polyline> WrappedLinePieces(const Polyline& line);
std::vector<Polyline> WrappedWindowRings(const SearchBox& box);

}  // namespace tuka_tool

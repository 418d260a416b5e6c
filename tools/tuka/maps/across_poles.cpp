/*
 * Brings latitudes beyond 90 degrees back into range by turning the longitude half a circle, for
 * points, polylines and windows. Lines are cut at the pole, and windows gain a cap for each pole
 * they pass. The wrapped variants then hand each part to the antimeridian code.
 */
#include "maps/across_poles.h"

#include <algorithm>

#include "maps/antimeridian.h"

namespace tuka_tool {
namespace {

// +1 past the north pole, -1 past the south pole, 0 neither.
int PoleSide(double lat_deg) { return lat_deg > 90.0 ? 1 : (lat_deg < -90.0 ? -1 : 0); }

}  // namespace

// Longitude 10, latitude 95 becomes longitude 190, latitude 85; the longitude is left unwrapped.
LonLat FoldedAcrossPole(const LonLat& p) {
  const int side = PoleSide(p.lat);
  return side == 0 ? p : LonLat{p.lon + 180.0, side * 180.0 - p.lat};
}

std::vector<Polyline> FoldAcrossPoles(const Polyline& line) {
  std::vector<Polyline> pieces;
  int side = 0;
  for (const LonLat& p : line) {
    const int beyond = PoleSide(p.lat);
    const LonLat q = FoldedAcrossPole(p);
    // The first point only opens a piece: a line that begins past a pole has crossed nothing yet.
    if (pieces.empty()) {
      pieces.emplace_back();
    } else if (beyond != side) {
      // The pole crossed: into the part past it, or back out of it.
      const double pole = 90.0 * (beyond != 0 ? beyond : side);
      // The old side's last longitude is used here and the new side's below, so the half turn
      // falls between pieces.
      pieces.back().push_back({pieces.back().back().lon, pole});
      pieces.push_back({{q.lon, pole}});
    }
    side = beyond;
    pieces.back().push_back(q);
  }
  return pieces;
}

std::vector<SearchBox> WindowAcrossPoles(const SearchBox& box) {
  std::vector<SearchBox> parts = {
      {std::max(box.latMin, -90.0), std::min(box.latMax, 90.0), box.lonMin, box.lonMax}};
  if (box.latMax > 90.0) {
    // A latMax of 95 gives a cap from 85 to 90.
    parts.push_back({180.0 - box.latMax, 90.0, box.lonMin + 180.0, box.lonMax + 180.0});
  }
  if (box.latMin < -90.0) {
    parts.push_back({-90.0, -180.0 - box.latMin, box.lonMin + 180.0, box.lonMax + 180.0});
  }
  return parts;
}

std::vector<Polyline> WrappedLinePieces(const Polyline& line) {
  std::vector<Polyline> pieces;
  for (const Polyline& folded : FoldAcrossPoles(line)) {
    for (Polyline& piece : SplitAtAntimeridian(folded)) pieces.push_back(std::move(piece));
  }
  return pieces;
}

std::vector<Polyline> WrappedWindowRings(const SearchBox& box) {
  std::vector<Polyline> rings;
  for (const SearchBox& part : WindowAcrossPoles(box)) {
    for (Polyline& ring : WindowRings(part)) rings.push_back(std::move(ring));
  }
  return rings;
}

}  // namespace tuka_tool

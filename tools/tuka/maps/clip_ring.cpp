#include "maps/clip_ring.h"

namespace tuka_tool {
namespace {

// One side of the box: a point is inside when Inside(p) holds; Cross gives
// the point where the segment a-b meets the side.
struct Side {
  int axis;      // 0: longitude, 1: latitude
  double limit;  // degrees
  bool keepBelow;

  double Of(const LonLat& p) const { return axis == 0 ? p.lon : p.lat; }
  bool Inside(const LonLat& p) const { return keepBelow ? Of(p) <= limit : Of(p) >= limit; }
  LonLat Cross(const LonLat& a, const LonLat& b) const {
    const double t = (limit - Of(a)) / (Of(b) - Of(a));
    LonLat p{a.lon + t * (b.lon - a.lon), a.lat + t * (b.lat - a.lat)};
    (axis == 0 ? p.lon : p.lat) = limit;
    return p;
  }
};

Polyline ClipToSide(const Polyline& ring, const Side& side) {
  Polyline out;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const LonLat& a = ring[i];
    const LonLat& b = ring[(i + 1) % ring.size()];
    const bool aInside = side.Inside(a);
    const bool bInside = side.Inside(b);
    if (aInside) out.push_back(a);
    if (aInside != bInside) out.push_back(side.Cross(a, b));
  }
  return out;
}

}  // namespace

Polyline ClipRing(const Polyline& ring, const LonLatBox& box) {
  Polyline clipped = ring;
  const Side sides[] = {
      {0, box.west, false}, {0, box.east, true}, {1, box.south, false}, {1, box.north, true}};
  for (const Side& side : sides) {
    if (clipped.empty()) break;
    clipped = ClipToSide(clipped, side);
  }
  return clipped;
}

}  // namespace tuka_tool

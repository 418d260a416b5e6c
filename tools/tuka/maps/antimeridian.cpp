/*
 * Numbers the 360-degree sheets of unwrapped longitude and cuts lines, windows and rings where
 * they pass from one sheet to another. Lines are split by interpolation at the boundary, windows
 * by intersecting them with each sheet, and rings by clipping three shifted copies to the same
 * box.
 */
#include "maps/antimeridian.h"

#include <algorithm>
#include <cmath>

#include "maps/clip_ring.h"

namespace tuka_tool {
namespace {

// k such that lon - 360 k lies in (-180, 180].
double Sheet(double lon_deg) { return std::ceil((lon_deg - 180.0) / 360.0); }

}  // namespace

// 190 lies on sheet 1 and becomes -170; -180 lies on sheet -1 and becomes 180.
double WrapLongitude(double lon_deg) { return lon_deg - 360.0 * Sheet(lon_deg); }

std::vector<Polyline> SplitAtAntimeridian(const Polyline& line) {
  std::vector<Polyline> pieces;
  if (line.empty()) return pieces;
  pieces.push_back({{WrapLongitude(line[0].lon), line[0].lat}});
  for (std::size_t i = 1; i < line.size(); ++i) {
    const LonLat& a = line[i - 1];
    const LonLat& b = line[i];
    const double sheetA = Sheet(a.lon);
    const double sheetB = Sheet(b.lon);
    if (sheetA != sheetB) {
      // Eastward the boundary is the east edge of a's sheet, westward its
      // west edge.
      const double boundary = sheetB > sheetA ? 360.0 * sheetA + 180.0 : 360.0 * sheetA - 180.0;
      // Points on different sheets have different longitudes, so the divisor is not zero. From 170
      // to 190, t is 0.5.
      const double t = (boundary - a.lon) / (b.lon - a.lon);
      const double lat = a.lat + t * (b.lat - a.lat);
      const double edge = sheetB > sheetA ? 180.0 : -180.0;
      pieces.back().push_back({edge, lat});
      pieces.push_back({{-edge, lat}});
    }
    pieces.back().push_back({WrapLongitude(b.lon), b.lat});
  }
  return pieces;
}

std::vector<Polyline> WindowRings(const SearchBox& box) {
  std::vector<Polyline> rings;
  const double south = std::max(box.latMin, -90.0);
  const double north = std::min(box.latMax, 90.0);
  for (double k = Sheet(box.lonMin); k <= Sheet(box.lonMax); k += 1.0) {
    const double west = std::max(box.lonMin, 360.0 * k - 180.0) - 360.0 * k;
    const double east = std::min(box.lonMax, 360.0 * k + 180.0) - 360.0 * k;
    // A window that starts exactly at 180 has no width on sheet 0, and that empty part is dropped.
    if (!(east > west)) continue;
    rings.push_back({{west, south}, {east, south}, {east, north}, {west, north}, {west, south}});
  }
  return rings;
}

std::vector<Polyline> RingsAtAntimeridian(const Polyline& ring) {
  // Twice the signed area: positive when the ring runs counter-clockwise.
  double twiceArea = 0.0;
  for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
    twiceArea += ring[i].lon * ring[i + 1].lat - ring[i + 1].lon * ring[i].lat;
  }
  std::vector<Polyline> rings;
  for (const double shift : {-360.0, 0.0, 360.0}) {
    Polyline shifted = ring;
    for (LonLat& p : shifted) p.lon += shift;
    Polyline piece = ClipRing(shifted, LonLatBox{-180.0, 180.0, -90.0, 90.0});
    if (piece.size() < 3) continue;
    // Clipping keeps the direction of travel, so the sign found for the whole ring serves for each
    // piece.
    if (twiceArea < 0.0) std::reverse(piece.begin(), piece.end());
    // Clipping drops the repeated first point when it lies outside the box, so the piece may need
    // closing again.
    if (piece.front().lon != piece.back().lon || piece.front().lat != piece.back().lat) {
      piece.push_back(piece.front());
    }
    rings.push_back(std::move(piece));
  }
  return rings;
}

}  // namespace tuka_tool

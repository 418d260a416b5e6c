#include "fix/window_contains.h"

#include <cmath>

namespace tuka_tool {
namespace {

bool InsideAsGiven(const SearchBox& box, double lat, double lon, double tolerance) {
  const double turned = lon + 360.0 * std::round((0.5 * (box.lonMin + box.lonMax) - lon) / 360.0);
  return lat >= box.latMin - tolerance && lat <= box.latMax + tolerance &&
         turned >= box.lonMin - tolerance && turned <= box.lonMax + tolerance;
}

}  // namespace

bool WindowContains(const SearchBox& box, const GeoPoint& p, double tolerance_deg) {
  if (InsideAsGiven(box, p.lat, p.lon, tolerance_deg)) return true;
  // Beyond a pole: latitude 90 + d on meridian L is latitude 90 - d on L + 180.
  return InsideAsGiven(box, 180.0 - p.lat, p.lon + 180.0, tolerance_deg) ||
         InsideAsGiven(box, -180.0 - p.lat, p.lon + 180.0, tolerance_deg);
}

}  // namespace tuka_tool

/*
 * Averages two points' coordinates and widens by halfWidth each way: longitudes 100 and 120 with
 * halfWidth 30 give 80 to 140.
 */
#include "line_window.h"

namespace tuka {

SearchBox LineWindow(const GeoPoint& first, const GeoPoint& second, double halfWidth) {
  const double latMid = (first.lat + second.lat) * 0.5;
  const double lonMid = (first.lon + second.lon) * 0.5;
  SearchBox window;
  window.latMin = latMid - halfWidth;
  window.latMax = latMid + halfWidth;
  window.lonMin = lonMid - halfWidth;
  window.lonMax = lonMid + halfWidth;
  return window;
}

}  // namespace tuka

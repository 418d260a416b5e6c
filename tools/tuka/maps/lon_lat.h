// A point of a map in degrees.
#pragma once

#include <vector>

namespace tuka_tool {

struct LonLat {
  double lon = 0.0;  // degrees, east positive; not necessarily wrapped
  double lat = 0.0;  // degrees
};

// A run of points drawn as one polyline.
using Polyline = std::vector<LonLat>;

}  // namespace tuka_tool

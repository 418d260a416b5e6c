#include "maps/svg_map_frame.h"

#include <algorithm>
#include <limits>

#include "io/xml_text.h"
#include "maps/antimeridian.h"
#include "maps/land_outlines.h"

namespace tuka_tool {
namespace {

int LabelDecimals(double step) {
  return step >= 1.0 ? 0 : (step >= 0.1 ? 1 : (step >= 0.01 ? 2 : 3));
}

}  // namespace

std::string Px(double value) { return Fixed(value, 1); }

std::string PathData(const SvgMapFrame& frame, const Polyline& line, double shift, bool close) {
  std::string d;
  for (std::size_t i = 0; i < line.size(); ++i) {
    d += (i == 0 ? "M" : "L") + Px(frame.X(line[i].lon + shift)) + " " + Px(frame.Y(line[i].lat));
  }
  if (close) d += "Z";
  return d;
}

std::string LandPathData(const SvgMapFrame& frame) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  std::string d;
  for (const Polyline& ring : LandRings()) {
    // Rings that cross the antimeridian run on past 180 degrees.
    double west = kInfinity, east = -kInfinity, south = kInfinity, north = -kInfinity;
    for (const LonLat& p : ring) {
      west = std::min(west, p.lon);
      east = std::max(east, p.lon);
      south = std::min(south, p.lat);
      north = std::max(north, p.lat);
    }
    if (north < frame.south || south > frame.north) continue;
    for (const double shift : {-360.0, 0.0, 360.0}) {
      if (east + shift < frame.west || west + shift > frame.east) continue;
      d += PathData(frame, ring, shift, true);
    }
  }
  return d;
}

std::string LonLabel(double lon, double step) {
  const double w = WrapLongitude(lon);
  const std::string degrees = Fixed(std::fabs(w), LabelDecimals(step)) + "\u00b0";
  if (w == 0.0 || w == 180.0) return degrees;
  return degrees + (w > 0.0 ? "E" : "W");
}

std::string LatLabel(double lat, double step) {
  const std::string degrees = Fixed(std::fabs(lat), LabelDecimals(step)) + "\u00b0";
  if (lat == 0.0) return degrees;
  return degrees + (lat > 0.0 ? "N" : "S");
}

}  // namespace tuka_tool

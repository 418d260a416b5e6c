#include "maps/svg_map_frame.h"

#include <algorithm>
#include <limits>

#include "io/xml_text.h"
#include "maps/antimeridian.h"
#include "maps/land_outlines.h"

namespace tuka_tool {
namespace {

int LabelDecimals(double step_deg) {
  return step_deg >= 1.0 ? 0 : (step_deg >= 0.1 ? 1 : (step_deg >= 0.01 ? 2 : 3));
}

}  // namespace

std::string Px(double value_px) { return Fixed(value_px, 1); }

std::string PathData(const SvgMapFrame& frame, const Polyline& line, double shift_deg, bool close) {
  std::string d;
  for (std::size_t i = 0; i < line.size(); ++i) {
    d += (i == 0 ? "M" : "L") + Px(frame.X(line[i].lon + shift_deg)) + " " +
         Px(frame.Y(line[i].lat));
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

std::string LonLabel(double lon_deg, double step_deg) {
  const double w = WrapLongitude(lon_deg);
  const std::string degrees = Fixed(std::fabs(w), LabelDecimals(step_deg)) + "\u00b0";
  if (w == 0.0 || w == 180.0) return degrees;
  return degrees + (w > 0.0 ? "E" : "W");
}

std::string LatLabel(double lat_deg, double step_deg) {
  const std::string degrees = Fixed(std::fabs(lat_deg), LabelDecimals(step_deg)) + "\u00b0";
  if (lat_deg == 0.0) return degrees;
  return degrees + (lat_deg > 0.0 ? "N" : "S");
}

std::string GraticuleSvg(const SvgMapFrame& frame, const GraticuleStyle& style) {
  const double step = style.step;
  const std::string& indent = style.indent;
  std::string lines, labels;
  for (double lon = std::ceil(frame.west / step) * step; lon <= frame.east; lon += step) {
    const std::string x = Px(frame.X(lon));
    lines += "M" + x + " " + Px(frame.Y(frame.north)) + "V" + Px(frame.Y(frame.south));
    labels += indent + "<text x=\"" + x + "\" y=\"" +
              Px(frame.Y(frame.south) + style.lonLabelDrop_px) + "\" text-anchor=\"middle\">" +
              LonLabel(lon, step) + "</text>\n";
  }
  for (double lat = std::ceil(frame.south / step) * step; lat <= frame.north; lat += step) {
    const std::string y = Px(frame.Y(lat));
    lines += "M" + Px(frame.X(frame.west)) + " " + y + "H" + Px(frame.X(frame.east));
    labels += indent + "<text x=\"" + Px(frame.left - style.latLabelGap_px) + "\" y=\"" +
              Px(frame.Y(lat) + 4.0) + "\" text-anchor=\"end\">" + LatLabel(lat, step) +
              "</text>\n";
  }
  return indent + "<path d=\"" + lines + "\" " + style.pathAttributes + "/>\n" + indent + "<g " +
         style.labelAttributes + ">\n" + labels + indent + "</g>\n";
}

}  // namespace tuka_tool

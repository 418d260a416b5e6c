// The placement of an equirectangular map on an SVG page, and the drawing
// that every map of the tool shares: land, path data, degree labels.
#pragma once

#include <cmath>
#include <string>

#include "maps/lon_lat.h"

namespace tuka_tool {

struct SvgMapFrame {
  double west, east, south, north;  // degrees; west and east unwrapped
  double scale;                     // px per degree of latitude
  double left, top;                 // px, where (west, north) lies on the page
  // px per degree of longitude over px per degree of latitude: 1 for plate
  // carree, cos(latitude) for a view that keeps shapes at that latitude.
  double aspect = 1.0;

  double X(double lon) const { return left + (lon - west) * scale * aspect; }
  double Y(double lat) const { return top + (north - lat) * scale; }
  double Width() const { return (east - west) * scale * aspect; }
  double Height() const { return (north - south) * scale; }
  // The copy of a meridian nearest the middle of the map.
  double Unwrapped(double lon) const {
    const double middle = 0.5 * (west + east);
    return lon + 360.0 * std::round((middle - lon) / 360.0);
  }
};

// A coordinate on the page, to a tenth of a pixel.
std::string Px(double value);

// SVG path data of `line` moved east by `shift` degrees; closed with Z when
// `close`.
std::string PathData(const SvgMapFrame& frame, const Polyline& line, double shift, bool close);

// Path data of every land ring that reaches into the frame, at each of its
// copies 360 degrees apart that the frame shows, cut to the frame (with a
// margin of a few pixels): at a scale of metres a continent's ring would
// otherwise run millions of pixels off the page, and renderers drop it.
std::string LandPathData(const SvgMapFrame& frame);

// A scale bar in the frame's lower left corner: a round length in m or km
// (about a fifth of the frame's width), true along the parallel through the
// frame's middle, which its label names.
std::string ScaleBarSvg(const SvgMapFrame& frame);

// "105°E", "30.5°S": degrees with as many decimals as a graticule of `step`
// needs; longitudes wrapped into (-180, 180].
std::string LonLabel(double lon, double step);
std::string LatLabel(double lat, double step);

}  // namespace tuka_tool

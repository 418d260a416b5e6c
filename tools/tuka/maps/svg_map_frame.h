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

  // Where a longitude and a latitude (degrees) lie on the page (px).
  double X(double lon_deg) const { return left + (lon_deg - west) * scale * aspect; }
  double Y(double lat_deg) const { return top + (north - lat_deg) * scale; }
  double Width() const { return (east - west) * scale * aspect; }
  double Height() const { return (north - south) * scale; }
  // The copy of a meridian nearest the middle of the map.
  double Unwrapped(double lon_deg) const {
    const double middle = 0.5 * (west + east);
    return lon_deg + 360.0 * std::round((middle - lon_deg) / 360.0);
  }
};

// A coordinate on the page (px), to a tenth of a pixel.
std::string Px(double value_px);

// SVG path data of `line` moved east by `shift_deg`; closed with Z when
// `close`.
std::string PathData(const SvgMapFrame& frame, const Polyline& line, double shift_deg, bool close);

// Path data of every land ring that reaches into the frame, at each of its
// copies 360 degrees apart that the frame shows, cut to the frame (with a
// margin of a few pixels): at a scale of metres a continent's ring would
// otherwise run millions of pixels off the page, and renderers drop it.
std::string LandPathData(const SvgMapFrame& frame);

// A scale bar in the frame's lower left corner: a round length in m or km
// (about a fifth of the frame's width), true along the parallel through the
// frame's middle, which its label names.
std::string ScaleBarSvg(const SvgMapFrame& frame);

// "105°E", "30.5°S": degrees with as many decimals as a graticule of `step_deg`
// needs; longitudes wrapped into (-180, 180].
std::string LonLabel(double lon_deg, double step_deg);
std::string LatLabel(double lat_deg, double step_deg);

// How a graticule is drawn. Longitude labels hang `lonLabelDrop_px` below
// the map's bottom edge, latitude labels end `latLabelGap_px` left of its
// left edge; every element starts on a new line after `indent`.
struct GraticuleStyle {
  double step = 30.0;  // degrees between the lines
  double lonLabelDrop_px = 0.0;
  double latLabelGap_px = 0.0;
  std::string indent;
  std::string pathAttributes;   // of the path of the lines, after d
  std::string labelAttributes;  // of the group of the labels
};

// The meridians and parallels at multiples of style.step inside the frame,
// as one dashed path, and their labels.
std::string GraticuleSvg(const SvgMapFrame& frame, const GraticuleStyle& style);

}  // namespace tuka_tool

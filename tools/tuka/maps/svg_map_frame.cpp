/*
 * Turns geographic coordinates into SVG text through the frame's X and Y, so land, lines,
 * graticule and scale bar drawn with the same frame line up. LandPathData selects and clips the
 * rings before PathData converts them. GraticuleSvg and ScaleBarSvg take their wording from the
 * label functions. Longitudes stay unwrapped while drawing, which lets a view run past 180
 * degrees, and are wrapped only when a label is written.
 */
#include "maps/svg_map_frame.h"

#include <algorithm>
#include <limits>

#include "earth_model.h"
#include "io/xml_text.h"
#include "maps/antimeridian.h"
#include "maps/clip_ring.h"
#include "maps/land_outlines.h"
#include "maps/scale_bar.h"

namespace tuka_tool {
namespace {

// One decimal more for each factor of ten below 1 degree, down to three: a step of 0.5 gives 1,
// 0.05 gives 2, and anything below 0.01 gives 3.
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
  // Dividing by aspect for the longitudes makes the margin 4 px there too. At scale 2 and aspect
  // 0.5 it is 2 degrees of latitude and 4 of longitude.
  const double margin = 4.0 / frame.scale;  // degrees: 4 px of latitude
  const LonLatBox view{frame.west - margin / frame.aspect, frame.east + margin / frame.aspect,
                       frame.south - margin, frame.north + margin};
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
    // Shifting a ring leaves its latitudes alone, so this test rules out all three copies at once.
    if (north < view.south || south > view.north) continue;
    // In a view from 170 to 200 degrees, land at -175 to -170 appears through the +360 copy, at
    // 185 to 190. The ring itself is left unshifted for the next pass.
    for (const double shift : {-360.0, 0.0, 360.0}) {
      if (east + shift < view.west || west + shift > view.east) continue;
      Polyline shifted = ring;
      for (LonLat& p : shifted) p.lon += shift;
      const Polyline clipped = ClipRing(shifted, view);
      // Fewer than three points enclose no area, and an empty result would leave a stray Z in the
      // path.
      if (clipped.size() >= 3) d += PathData(frame, clipped, 0.0, true);
    }
  }
  return d;
}

std::string ScaleBarSvg(const SvgMapFrame& frame) {
  const double middle = 0.5 * (frame.south + frame.north);
  const double phi = middle * tuka::DEG2RAD;
  const double sine = std::sin(phi);
  // The ellipsoid's radius of curvature in the prime vertical; times the cosine of the latitude it
  // is the radius of the parallel. A degree of longitude at 60 degrees is thus about half as long
  // as at the equator, and the bar differs accordingly.
  const double normal = tuka::EARTH_A / std::sqrt(1.0 - tuka::EARTH_E2 * sine * sine);
  const double metresPerDegree = normal * std::cos(phi) * tuka::DEG2RAD;
  const ScaleBar bar =
      ChooseScaleBar(metresPerDegree / (frame.scale * frame.aspect), 0.25 * frame.Width());
  if (bar.pixels <= 0.0) return "";
  const double x = frame.left + 12.0;
  const double y = frame.top + frame.Height() - 14.0;
  // A middle within half a degree of zero would round to 0, so it is named in words; 12.4 gives
  // "at 12°N".
  const std::string label =
      bar.label +
      (std::fabs(middle) < 0.5 ? " at the equator" : " at " + LatLabel(std::round(middle), 1.0));
  return "  <g font-size=\"11\" fill=\"#111\">\n    <rect x=\"" + Px(x - 4.0) + "\" y=\"" +
         Px(y - 16.0) + "\" width=\"" + Px(std::max(bar.pixels, 7.0 * label.size()) + 8.0) +
         "\" height=\"24\" fill=\"#fff\" fill-opacity=\"0.8\"/>\n    <path d=\"M" + Px(x) + " " +
         Px(y - 4.0) + "V" + Px(y) + "H" + Px(x + bar.pixels) + "V" + Px(y - 4.0) +
         "\" fill=\"none\" stroke=\"#111\" stroke-width=\"1.5\"/>\n    <text x=\"" + Px(x) +
         "\" y=\"" + Px(y - 6.0) + "\">" + XmlEscaped(label) + "</text>\n  </g>\n";
}

std::string LonLabel(double lon_deg, double step_deg) {
  // 190 becomes "170°W". The meridians 0 and 180 belong to both hemispheres and get no letter.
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
  // Starts at the first multiple of step not west of the frame: from -170 with a step of 30, at
  // -150. The step must be positive, or the loop would not advance. Lines and labels are gathered
  // side by side but kept apart, as they end up in different elements.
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
  // The path precedes the labels, so text is painted over the lines.
  return indent + "<path d=\"" + lines + "\" " + style.pathAttributes + "/>\n" + indent + "<g " +
         style.labelAttributes + ">\n" + labels + indent + "</g>\n";
}

}  // namespace tuka_tool

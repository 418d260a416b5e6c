/*
 * Picks a round bar length for a given map scale and words lengths for display, in metres below 1
 * km and kilometres from there.
 */
#include "maps/scale_bar.h"

#include <cmath>

#include "io/format_text.h"

namespace tuka_tool {

ScaleBar ChooseScaleBar(double metresPerPixel, double maxPixels) {
  ScaleBar bar;
  // The negated comparisons also catch NaN, which fails every ordering test.
  if (!(metresPerPixel > 0.0) || !std::isfinite(metresPerPixel) || !(maxPixels > 0.0)) return bar;
  const double longest = metresPerPixel * maxPixels;
  // At 2000 m per pixel and 150 pixels, longest is 300000 m and power 100000: 5 is too long, 2
  // fits, giving 200 km over 100 pixels.
  double power = std::pow(10.0, std::floor(std::log10(longest)));
  for (const double mantissa : {5.0, 2.0, 1.0}) {
    if (mantissa * power <= longest) {
      bar.metres = mantissa * power;
      break;
    }
  }
  if (bar.metres == 0.0) bar.metres = power / 2.0;  // rounding at an exact power of ten
  bar.pixels = bar.metres / metresPerPixel;
  bar.label = RoundLengthLabel(bar.metres);
  return bar;
}

std::string RoundLengthLabel(double metres) {
  return std::fabs(metres) >= 1000.0 ? Format("%g km", metres / 1000.0) : Format("%g m", metres);
}

std::string LengthLabel(double metres) {
  const double m = std::fabs(metres);
  if (m < 10.0) return Format("%.1f m", metres);
  if (m < 1000.0) return Format("%.0f m", metres);
  if (m < 10e3) return Format("%.2f km", metres / 1000.0);
  if (m < 100e3) return Format("%.1f km", metres / 1000.0);
  return Format("%.0f km", metres / 1000.0);
}

}  // namespace tuka_tool

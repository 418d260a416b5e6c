/*
 * Formats numbers for reports, with "n/a" for infinities and NaN.
 */
#include "io/readable_number.h"

#include <cmath>
#include <cstdio>

#include "io/format_text.h"

namespace tuka_tool {

std::string SignedFixed(double value, int decimals) {
  if (!std::isfinite(value)) return "n/a";
  // Holds the largest double, 309 digits before the point, with up to 88 decimals.
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  std::string text = buffer;
  // Whatever rounds to zero shows no sign.
  if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

std::string DistanceText(double metres) {
  if (!std::isfinite(metres)) return "n/a";
  const double size = std::fabs(metres);
  if (size < 10.0) return SignedFixed(metres, 2) + " m";
  // 999.7 would round to "1000 m", so it becomes "1.000 km" instead.
  if (size < 999.5) return SignedFixed(metres, 0) + " m";
  return SignedFixed(metres / 1000.0, 3) + " km";
}

}  // namespace tuka_tool

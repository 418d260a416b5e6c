/*
 * Chooses a round step from the span and the wanted count, then labels the step's multiples that
 * fall in the range.
 */
#include "recordings/axis_ticks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tuka_tool {
namespace {

std::string Label(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string s = text;
  // At one decimal -0.04 prints as "-0.0", so the sign is dropped.
  if (s.front() == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

}  // namespace

std::vector<AxisTick> AxisTicks(double low, double high, int count) {
  if (low > high) std::swap(low, high);
  const double span = high - low;
  if (!(span > 0) || !std::isfinite(span)) return {{low, Label(low, 3)}};
  const double rough = span / std::max(count, 1);
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  double step = power;
  // For 0 to 7 and count 5, rough is 1.4 and power 1, so step becomes 2: ticks 0, 2, 4, 6.
  for (double factor : {1.0, 2.0, 5.0, 10.0}) {
    step = factor * power;
    if (step >= rough) break;
  }
  // Enough decimals for the step, none for a step of 1 or more.
  const int decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
  std::vector<AxisTick> ticks;
  // The 1e-9 slack keeps end ticks that rounding puts just outside; the clamp brings them back.
  for (double k = std::ceil(low / step - 1e-9); k * step <= high + step * 1e-9; k += 1.0) {
    const double value = std::clamp(k * step, low, high);
    ticks.push_back({value, Label(value, decimals)});
  }
  return ticks;
}

}  // namespace tuka_tool

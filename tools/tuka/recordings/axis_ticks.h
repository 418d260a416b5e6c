// Ticks of a plot's axis at round values (1, 2 or 5 times a power of ten),
// whatever the span, its sign or its offset from zero.
#pragma once

#include <string>
#include <vector>

namespace tuka_tool {

struct AxisTick {
  double value;
  std::string label;  // with as many decimals as the step needs, never "-0"
};

// The round values within [low, high] (either order), about `count` of
// them (at least two when the span allows; one at `low` for an empty span).
// Labels have the same decimals, so that a column of them reads evenly.
std::vector<AxisTick> AxisTicks(double low, double high, int count);

}  // namespace tuka_tool

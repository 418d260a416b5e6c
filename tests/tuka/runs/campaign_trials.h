// Trial counts of the campaign Monte Carlo tests: the full count, or a 20th
// in builds that check memory and undefined behaviour (tens of times slower
// there), where the statistics matter less than running every path.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#ifndef TUKA_TRIALS_DIVISOR
#  define TUKA_TRIALS_DIVISOR 1
#endif

namespace tuka_tool {

inline std::uint64_t Trials(std::uint64_t full) { return full / TUKA_TRIALS_DIVISOR; }

// The band about 0.95 for the share inside the 95 % ellipse: 0.015, or three
// binomial standard errors sqrt(0.95 * 0.05 / trials) where that is wider (at
// 2000 trials it is 0.0146).
inline double CoverageBand(std::uint64_t trials) {
  return std::max(0.015, 3.0 * std::sqrt(0.95 * 0.05 / static_cast<double>(trials)));
}

}  // namespace tuka_tool

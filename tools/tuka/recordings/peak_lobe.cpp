#include "recordings/peak_lobe.h"

#include <algorithm>

namespace tuka_tool {

double LargestOutsideLobe(const std::vector<float>& cut, std::size_t peak) {
  std::size_t lo = peak, hi = peak;
  // Above half the peak a rise is noise on the lobe's flank, not a new peak.
  const float half = 0.5f * cut[peak];
  while (lo > 0 && (cut[lo - 1] <= cut[lo] || cut[lo - 1] > half)) --lo;
  while (hi + 1 < cut.size() && (cut[hi + 1] <= cut[hi] || cut[hi + 1] > half)) ++hi;
  double largest = 0.0;
  for (std::size_t i = 0; i < cut.size(); ++i)
    if (i < lo || i > hi) largest = std::max(largest, static_cast<double>(cut[i]));
  return largest;
}

}  // namespace tuka_tool

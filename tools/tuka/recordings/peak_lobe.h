// The main lobe of a peak along one cut of a surface, and what lies beyond it.
#pragma once

#include <cstddef>
#include <vector>

namespace tuka_tool {

// The main lobe around index `peak`: it runs down from the peak on each side
// while the values keep falling or stay above half the peak. first..last
// inclusive; `beyond` is the index of the largest value outside it, or the
// cut's size when the lobe fills the cut.
struct PeakLobe {
  std::size_t first = 0, last = 0, beyond = 0;
};
PeakLobe LobeAround(const std::vector<float>& cut, std::size_t peak);

// The largest value of `cut` outside the main lobe around index `peak`;
// 0 when the lobe fills the cut.
double LargestOutsideLobe(const std::vector<float>& cut, std::size_t peak);

}  // namespace tuka_tool

// The main lobe of a peak along one cut of a surface, and what lies beyond it.
#pragma once

#include <cstddef>
#include <vector>

namespace tuka_tool {

// The largest value of `cut` outside the main lobe around index `peak`: the
// lobe runs down from the peak on each side while the values keep falling
// or stay above half the peak.
// 0 when the lobe fills the cut.
double LargestOutsideLobe(const std::vector<float>& cut, std::size_t peak);

}  // namespace tuka_tool

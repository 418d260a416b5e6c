// The memory a run may set aside for what its options and inputs make it
// hold (samples, trials, rows): more is refused up front, naming the option
// and the memory it would need, rather than ending in std::bad_alloc.
#pragma once

#include <string>

namespace tuka_tool {

inline constexpr double MEMORY_BUDGET_BYTES = 4.0 * (1ull << 30);

// "4.0 GiB", "512 MiB", "3.75e+04 GiB": a size for messages.
std::string MemoryText(double bytes);

}  // namespace tuka_tool

/*
 * Shows sizes from 1 GiB up in GiB, smaller ones in MiB.
 */
#include "io/memory_budget.h"

#include <cmath>

#include "io/format_text.h"

namespace tuka_tool {

std::string MemoryText(double bytes) {
  const double gib = bytes / (1ull << 30);
  if (gib >= 1) return Format(gib < 1e4 ? "%.1f GiB" : "%.3g GiB", gib);
  // Rounded up: a single byte reads "1 MiB".
  return Format("%.0f MiB", std::ceil(bytes / (1 << 20)));
}

}  // namespace tuka_tool

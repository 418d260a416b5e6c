/*
 * Redraws one line of standard error by returning to its start, and erases it on destruction.
 */
#include "io/progress_bar.h"

#include <unistd.h>

#include <cstdio>

namespace tuka_tool {

std::string ProgressBarText(std::uint64_t done, std::uint64_t total, const char* unit, int width) {
  const std::uint64_t shown = done < total ? done : total;
  // `shown` never exceeds `total`, which keeps `filled` within the width: 12 of 24 at width 40
  // fills 20. The printed count uses `done` unclamped.
  const int filled = total == 0 ? width : static_cast<int>(width * shown / total);
  char counts[96];
  std::snprintf(counts, sizeof counts, "] %llu/%llu %s", static_cast<unsigned long long>(done),
                static_cast<unsigned long long>(total), unit);
  return "[" + std::string(filled, '#') + std::string(width - filled, '.') + counts;
}

ProgressBar::ProgressBar(std::uint64_t total, const char* unit)
    : total_(total), unit_(unit), active_(isatty(2) == 1) {}

ProgressBar::~ProgressBar() {
  if (active_) std::fprintf(stderr, "\r\033[K");
}

void ProgressBar::Show(std::uint64_t done) {
  if (!active_ || total_ == 0) return;
  std::fprintf(stderr, "\r%s", ProgressBarText(done, total_, unit_, 40).c_str());
  std::fflush(stderr);
}

}  // namespace tuka_tool

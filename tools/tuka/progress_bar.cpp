/*
 * Tests once, at construction, whether stderr is a terminal; drawing and the final erase both
 * depend on that flag.
 */
#include "progress_bar.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace tuka_tool {

ProgressBar::ProgressBar(std::uint64_t total) : total_(total), active_(isatty(2) == 1) {}

ProgressBar::~ProgressBar() {
  if (active_) std::fprintf(stderr, "\r\033[K");
}

void ProgressBar::Show(std::uint64_t done) {
  // A zero total would divide by zero below.
  if (!active_ || total_ == 0) return;
  const int width = 40;
  // Integer division rounds down: 5 of 20 fills 40 * 5 / 20 = 10 cells.
  const int filled = static_cast<int>(width * done / total_);
  const std::string bar = std::string(filled, '#') + std::string(width - filled, '.');
  std::fprintf(stderr, "\r[%s] %llu/%llu trials", bar.c_str(),
               static_cast<unsigned long long>(done), static_cast<unsigned long long>(total_));
  std::fflush(stderr);
}

}  // namespace tuka_tool

#include "progress_bar.h"

#include <unistd.h>

#include <cstdio>

namespace tuka_tool {

std::string ProgressBarText(const std::string& label, std::size_t done, std::size_t total,
                            int width) {
  const double share = total == 0 ? 1.0 : static_cast<double>(done) / static_cast<double>(total);
  const int filled = static_cast<int>(share * width);
  char counts[64];
  std::snprintf(counts, sizeof counts, "] %3d %% (%zu/%zu)", static_cast<int>(share * 100.0), done,
                total);
  return label + " [" + std::string(static_cast<std::size_t>(filled), '#') +
         std::string(static_cast<std::size_t>(width - filled), '.') + counts;
}

std::function<void(std::size_t, std::size_t)> TerminalProgressBar(const std::string& label) {
  if (isatty(STDERR_FILENO) == 0) return {};
  return [label](std::size_t done, std::size_t total) {
    std::fprintf(stderr, "\r%s", ProgressBarText(label, done, total, 40).c_str());
    if (done >= total) std::fputc('\n', stderr);
    std::fflush(stderr);
  };
}

}  // namespace tuka_tool

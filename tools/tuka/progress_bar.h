// A progress bar on standard error, redrawn in place; only when standard
// error is a terminal, so that logs and pipes get no control characters.
#pragma once

#include <cstdint>

namespace tuka_tool {

class ProgressBar {
 public:
  explicit ProgressBar(std::uint64_t total);
  ~ProgressBar();  // clears the bar
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  void Show(std::uint64_t done);
  bool Active() const { return active_; }

 private:
  std::uint64_t total_;
  bool active_;
};

}  // namespace tuka_tool

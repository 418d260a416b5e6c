// A progress bar on standard error, redrawn in place; only when standard
// error is a terminal, so that logs and pipes get no control characters.
#pragma once

#include <cstdint>
#include <string>

namespace tuka_tool {

class ProgressBar {
 public:
  // `unit` names what is counted ("trials", "emitters"); it must outlive the
  // bar.
  explicit ProgressBar(std::uint64_t total, const char* unit = "trials");
  ~ProgressBar();  // clears the bar
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  void Show(std::uint64_t done);
  bool Active() const { return active_; }

 private:
  std::uint64_t total_;
  const char* unit_;
  bool active_;
};

// What the bar shows: "[####....] 12/24 trials", `width` characters between
// the brackets; full when there is nothing to do.
std::string ProgressBarText(std::uint64_t done, std::uint64_t total, const char* unit, int width);

}  // namespace tuka_tool

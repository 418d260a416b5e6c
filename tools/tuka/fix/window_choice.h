// Which window the tool's fixes and line traces scan: the exports' own, the
// region the satellites see, or a half-width of the user's.
#pragma once

#include <string>

namespace tuka_tool {

enum class WindowMode {
  Specified,  // the exports' window: +-30 degrees around the sub-satellite points' means
  Auto,       // the box of the region every satellite sees above the horizon
  HalfWidth,  // +-halfWidth degrees around the exports' centre
};

struct WindowChoice {
  WindowMode mode = WindowMode::Specified;
  double halfWidth = 30.0;  // degrees, HalfWidth only
};

// The widest half-width accepted: 180 degrees of longitude, and latitudes
// that run past a pole by at most the centre's own latitude.
inline constexpr double MAX_WINDOW_HALF_WIDTH = 90.0;

// "specified", "auto", or a half-width in degrees, above 0 and at most
// MAX_WINDOW_HALF_WIDTH. Throws std::invalid_argument with a message that
// says what is accepted.
WindowChoice ParseWindowChoice(const std::string& text);

// "specified", "auto" or "+-DEG", for reports.
std::string WindowChoiceName(const WindowChoice& choice);

}  // namespace tuka_tool

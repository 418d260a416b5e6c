/*
 * Converts the window option between its text and a WindowChoice, refusing text that is neither a
 * keyword nor a usable number.
 */
#include "fix/window_choice.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace tuka_tool {

WindowChoice ParseWindowChoice(const std::string& text) {
  if (text == "specified") return {WindowMode::Specified, 30.0};
  if (text == "auto") return {WindowMode::Auto, 0.0};
  char* end = nullptr;
  const double degrees = std::strtod(text.c_str(), &end);
  // strtod stops at the first character it cannot use, so "30x" leaves `end` short of the text's
  // end and is refused.
  const bool number = !text.empty() && end == text.c_str() + text.size();
  // strtod also reads "nan" and "inf", hence the finiteness test.
  if (!number || !std::isfinite(degrees) || !(degrees > 0.0) || degrees > MAX_WINDOW_HALF_WIDTH) {
    throw std::invalid_argument(
        "--window: expected auto, specified or a half-width in degrees "
        "above 0 and at most 90, found \"" +
        text + "\"");
  }
  return {WindowMode::HalfWidth, degrees};
}

std::string WindowChoiceName(const WindowChoice& choice) {
  switch (choice.mode) {
    case WindowMode::Specified:
      return "specified";
    case WindowMode::Auto:
      return "auto";
    case WindowMode::HalfWidth:
      break;
  }
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "+-%g", choice.halfWidth);
  return buffer;
}

}  // namespace tuka_tool

#include "cli/option_values.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace tuka_tool {
namespace {

// The whole of `text` as a double, or NaN.
double NumberOf(const std::string& text) {
  if (text.empty()) return std::nan("");
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(text.c_str(), &end);
  if (*end != '\0' || errno == ERANGE) return std::nan("");
  return value;
}

}  // namespace

std::uint64_t ParseCount(const std::string& option, const std::string& text, std::uint64_t min,
                         std::uint64_t max) {
  const double value = NumberOf(text);
  if (!(value >= static_cast<double>(min) && value <= static_cast<double>(max)) ||
      value != std::floor(value)) {
    throw CLI::ValidationError(option, "expected a whole number from " + std::to_string(min) +
                                           " to " + std::to_string(max) + ", found \"" + text +
                                           "\"");
  }
  return static_cast<std::uint64_t>(value);
}

CLI::Validator FiniteNumber() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        return std::isfinite(NumberOf(text)) ? "" : "expected a number, found \"" + text + "\"";
      },
      "");
}

CLI::Validator NonEmptyName() {
  return CLI::Validator(
      [](std::string& text) -> std::string { return text.empty() ? "a name cannot be empty" : ""; },
      "");
}

}  // namespace tuka_tool

/*
 * Turns option text into checked numbers and raises usage errors for the rest. The Parse functions
 * return a value or throw, while the validators return an empty text to accept and a message to
 * refuse, as CLI11 expects. Apart from seeds, numbers pass through NumberOf, whose NaN for
 * unreadable text fails the range tests that follow.
 */
#include "cli/option_values.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "io/format_text.h"
#include "io/terminal_text.h"

namespace tuka_tool {
namespace {

// The whole of `text` as a double, or NaN.
double NumberOf(const std::string& text) {
  if (text.empty()) return std::nan("");
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(text.c_str(), &end);
  // strtod stops at the first character it cannot use, so "12x" leaves end on the x and is
  // refused. ERANGE refuses "1e999", but "inf" gets through as infinity, so callers must test
  // bounds or finiteness.
  if (*end != '\0' || errno == ERANGE) return std::nan("");
  return value;
}

// A bound as a reader writes it: "1e+06", "0.25", "-1e+04", never 300
// digits.
std::string Bound(double value) { return Format("%.6g", value); }

std::string Found(const std::string& text) {
  // A pasted value can be long: the start of it says enough.
  const std::string shown = text.size() > 40 ? text.substr(0, 40) + "..." : text;
  return ", found \"" + TerminalText(shown) + "\"";
}

}  // namespace

std::uint64_t ParseCount(const std::string& option, const std::string& text, std::uint64_t min,
                         std::uint64_t max) {
  const double value = NumberOf(text);
  // Written as a negated test so that NaN is refused too. "1e3" gives 1000; "2.5" can pass the
  // bounds but fails the floor test.
  if (!(value >= static_cast<double>(min) && value <= static_cast<double>(max)) ||
      value != std::floor(value)) {
    throw CLI::ValidationError(option, "expected a whole number from " + std::to_string(min) +
                                           " to " + std::to_string(max) + Found(text));
  }
  return static_cast<std::uint64_t>(value);
}

std::uint64_t ParseSeed(const std::string& option, const std::string& text) {
  // Seeds avoid the double in NumberOf, which cannot tell 9007199254740993 from 9007199254740992.
  // Twenty digits is the length of 2^64 - 1; a larger number of that length is caught by ERANGE
  // below.
  const bool digits = !text.empty() && text.size() <= 20 &&
                      text.find_first_not_of("0123456789") == std::string::npos;
  errno = 0;
  char* end = nullptr;
  const unsigned long long value = digits ? std::strtoull(text.c_str(), &end, 10) : 0;
  // The test of digits must come first: without them end is still null and cannot be dereferenced.
  if (!digits || errno == ERANGE || *end != '\0')
    throw CLI::ValidationError(
        option, "expected a whole number from 0 to 18446744073709551615 (2^64 - 1)" + Found(text));
  return value;
}

CLI::Validator FiniteNumber() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        return std::isfinite(NumberOf(text)) ? "" : "expected a number" + Found(text);
      },
      "");
}

CLI::Validator NumberFrom(double min, double max, const std::string& unit) {
  const std::string range =
      "from " + Bound(min) + " to " + Bound(max) + (unit.empty() ? "" : " ") + unit;
  return CLI::Validator(
      [min, max, range](std::string& text) -> std::string {
        const double value = NumberOf(text);
        return value >= min && value <= max ? "" : "expected a number " + range + Found(text);
      },
      "");
}

CLI::Validator PositiveNumberUpTo(double max, const std::string& unit, double least) {
  const std::string suffix = unit.empty() ? "" : " " + unit;
  // With max 86400 and unit "s" this reads "above 0 and at most 86400 s"; a least of 1 makes it
  // "from 1 to 86400 s".
  const std::string range = least > 0 ? "from " + Bound(least) + " to " + Bound(max) + suffix
                                      : "above 0 and at most " + Bound(max) + suffix;
  return CLI::Validator(
      [max, least, range](std::string& text) -> std::string {
        const double value = NumberOf(text);
        return value > 0 && value >= least && value <= max
                   ? ""
                   : "expected a number " + range + Found(text);
      },
      "");
}

void CheckMemoryBudget(const std::string& option, const std::string& what, double bytes) {
  // A need equal to the budget passes. Thrown during a run, the error still ends in exit status 2,
  // through main's second ParseError handler.
  if (bytes <= MEMORY_BUDGET_BYTES) return;
  throw CLI::ValidationError(option, what + " would need " + MemoryText(bytes) +
                                         " of memory, more than the " +
                                         MemoryText(MEMORY_BUDGET_BYTES) + " a run may take");
}

CLI::Validator NonEmptyName() {
  return CLI::Validator(
      [](std::string& text) -> std::string { return text.empty() ? "a name cannot be empty" : ""; },
      "");
}

}  // namespace tuka_tool

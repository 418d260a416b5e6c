// Checks of option values that CLI11's own checks let through: NaN passes
// every range test, "1e8" is no integer to it, and "" is a file name.
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>

namespace tuka_tool {

// A whole number from `min` to `max`, written as digits or in exponent form
// ("4000", "1e8"). Throws CLI::ValidationError naming `option` otherwise.
std::uint64_t ParseCount(const std::string& option, const std::string& text, std::uint64_t min,
                         std::uint64_t max);

// Refuses NaN and the infinities, for a number checked by CLI::Range next.
CLI::Validator FiniteNumber();

// Refuses an empty file or directory name.
CLI::Validator NonEmptyName();

}  // namespace tuka_tool

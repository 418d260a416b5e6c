// Checks of option values that CLI11's own checks let through: NaN passes
// every range test, "1e8" is no integer to it, "-1" wraps to a huge unsigned
// number, and "" is a file name. Every numeric option of every command is
// checked here, so that a bad value is a usage error (exit status 2) that
// names the option and the range, before any work.
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>

#include "io/memory_budget.h"

namespace tuka_tool {

// A whole number from `min` to `max`, written as digits or in exponent form
// ("4000", "1e8"). Throws CLI::ValidationError naming `option` otherwise.
std::uint64_t ParseCount(const std::string& option, const std::string& text, std::uint64_t min,
                         std::uint64_t max);

// A seed: digits only, 0 to 2^64 - 1 ("-1" and "18446744073709551616" are
// refused, not wrapped). Throws CLI::ValidationError naming `option`.
std::uint64_t ParseSeed(const std::string& option, const std::string& text);

// Refuses NaN and the infinities, for a number checked by CLI::Range next.
CLI::Validator FiniteNumber();

// A finite number from `min` to `max`, both included ("expected a number
// from 1 to 1e+06, found ..."): NaN, the infinities, and numbers beyond a
// double's range are refused. `unit` follows the bounds in the message.
CLI::Validator NumberFrom(double min, double max, const std::string& unit = "");

// A finite number above 0 and at most `max`; `least`, when above 0, is the
// smallest value accepted (a bandwidth of 1e-30 Hz is no bandwidth).
CLI::Validator PositiveNumberUpTo(double max, const std::string& unit = "", double least = 0.0);

// Throws CLI::ValidationError naming `option` when `bytes` exceeds
// MEMORY_BUDGET_BYTES (io/memory_budget.h); `what` says what would take it ("2.5e+10 samples").
void CheckMemoryBudget(const std::string& option, const std::string& what, double bytes);

// Refuses an empty file or directory name.
CLI::Validator NonEmptyName();

}  // namespace tuka_tool

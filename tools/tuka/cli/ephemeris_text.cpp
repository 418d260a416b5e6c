/*
 * Appends numbers and UTC instants to the caller's string. An instant is rounded to whole
 * microseconds, then split into a date, reformatted only when the day changes, and clock digits
 * worked out by hand.
 */
#include "cli/ephemeris_text.h"

#include <charconv>
#include <cmath>

namespace tuka_tool {

void AppendFixed(std::string& out, double value, int decimals) {
  char text[64];
  const std::to_chars_result result =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  out.append(text, result.ptr);
}

void InstantWriter::Append(std::string& out, const UtcInstant& t) {
  constexpr long long kPerSecond = 1000000, kPerDay = 86400LL * kPerSecond;
  long long ticks = std::llround(t.day_fraction * static_cast<double>(kPerDay));
  double whole = t.julian_day_whole;
  // Rounding can complete the day: a fraction of 0.999999999999 gives 86400000000 ticks, which
  // becomes 00:00:00 of the next day.
  if (ticks >= kPerDay) {
    ticks -= kPerDay;
    whole += 1.0;
  }
  if (date_.empty() || whole != day_) {
    date_ = FormatUtcInstant(MakeUtcInstant(whole, 0.0)).substr(0, 11);
    day_ = whole;
  }
  out += date_;
  const long long seconds = ticks / kPerSecond;
  long long fraction = ticks % kPerSecond;
  const long long fields[3] = {seconds / 3600, seconds / 60 % 60, seconds % 60};
  for (int k = 0; k < 3; ++k) {
    if (k > 0) out += ':';
    out += static_cast<char>('0' + fields[k] / 10);
    out += static_cast<char>('0' + fields[k] % 10);
  }
  if (fraction != 0) {
    int digits = 6;
    // 1500 microseconds shrinks to 15 with 4 digits left, and filling from the right restores the
    // leading zeros: ".0015".
    while (fraction % 10 == 0) {
      fraction /= 10;
      --digits;
    }
    char text[8];
    for (int k = digits - 1; k >= 0; --k, fraction /= 10)
      text[k] = static_cast<char>('0' + fraction % 10);
    out += '.';
    out.append(text, static_cast<std::size_t>(digits));
  }
  out += 'Z';
}

}  // namespace tuka_tool

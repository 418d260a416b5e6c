/*
 * Converts between UTC text and a count of whole seconds plus a fraction, and does arithmetic on
 * that pair. Parsing checks the layout, then the ranges, and only then counts days; formatting
 * runs the same calendar arithmetic backwards. Both count years from 1 March, which puts the leap
 * day last, and in eras of 400 years, which all have 146097 days.
 */
#include "recordings/utc_instant.h"

#include <cmath>
#include <cstdio>

namespace tuka_tool {

namespace {

// Days from 1970-01-01 to the civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  // January and February belong to the year that began the March before.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // Days before the month, with March as 0: April gives (153 + 2) / 5 = 31, May (306 + 2) / 5 =
  // 61.
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 is the day number of 1970-01-01 counted from 0000-03-01: era 4, yoe 369 and doy 306
  // give 584388 + 135080, hence 0.
  return era * 146097 + doe - 719468;
}

bool Digits(const std::string& text, std::size_t at, std::size_t count, int& value) {
  if (at + count > text.size()) return false;
  value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // The month must already be known to be 1 to 12, as it indexes the table.
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

std::optional<UtcInstant> ParseUtcInstant(const std::string& text) {
  int year, month, day, hour, minute, second;
  // The length test stands before the first direct index; 20 characters is the form without a
  // fraction.
  if (!Digits(text, 0, 4, year) || text.size() < 20 || text[4] != '-' ||
      !Digits(text, 5, 2, month) || text[7] != '-' || !Digits(text, 8, 2, day) ||
      (text[10] != 'T' && text[10] != 't') || !Digits(text, 11, 2, hour) || text[13] != ':' ||
      !Digits(text, 14, 2, minute) || text[16] != ':' || !Digits(text, 17, 2, second))
    return std::nullopt;
  // Second 60, a leap second, is accepted and counts as the first second of the next minute.
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
      minute > 59 || second > 60)
    return std::nullopt;
  std::size_t at = 19;
  double fraction = 0.0;
  if (at < text.size() && text[at] == '.') {
    double scale = 0.1;
    std::size_t digits = 0;
    for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++digits) {
      fraction += (text[at] - '0') * scale;
      scale *= 0.1;
    }
    if (digits == 0) return std::nullopt;
  }
  // Exactly one character may remain, the Z.
  if (at + 1 != text.size() || (text[at] != 'Z' && text[at] != 'z')) return std::nullopt;
  UtcInstant instant;
  instant.unix_seconds =
      DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
  instant.fraction_s = fraction;
  return instant;
}

std::string FormatUtcInstant(const UtcInstant& instant) {
  std::int64_t nanoseconds = std::llround(instant.fraction_s * 1e9);
  std::int64_t seconds = instant.unix_seconds;
  // 0.9999999996 s rounds to 1000000000 ns, which would print ten digits, so it carries into the
  // seconds.
  if (nanoseconds >= 1000000000) {
    nanoseconds -= 1000000000;
    ++seconds;
  }
  // Rounds down before 1970 too: -1 s is day -1, second 86399 of it.
  std::int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
  const std::int64_t in_day = seconds - days * 86400;
  // Civil date from days since 1970 (inverse of DaysFromCivil).
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t doe = days - era * 146097;
  // Takes out the leap days before dividing: the era's last day, 146096, gives 145999 / 365 = 399,
  // not 400.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months since March: day 30 gives 152 / 153 = 0, day 31 gives 157 / 153 = 1, April.
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const std::int64_t year = yoe + era * 400 + (month <= 2);
  char text[64];
  std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02d:%02d:%02d.%09lldZ",
                static_cast<long long>(year), month, day, static_cast<int>(in_day / 3600),
                static_cast<int>(in_day / 60 % 60), static_cast<int>(in_day % 60),
                static_cast<long long>(nanoseconds));
  return text;
}

double SecondsBetween(const UtcInstant& earlier, const UtcInstant& later) {
  // The whole seconds are subtracted as integers first, so their size costs the fractions no
  // digits.
  return static_cast<double>(later.unix_seconds - earlier.unix_seconds) +
         (later.fraction_s - earlier.fraction_s);
}

UtcInstant AddSeconds(const UtcInstant& instant, double seconds) {
  // Floor keeps the added fraction from going negative: -0.25 becomes -1 and 0.75. Two fractions
  // below 1 sum to less than 2, so one carry is enough.
  const double whole = std::floor(seconds);
  UtcInstant sum{instant.unix_seconds + static_cast<std::int64_t>(whole),
                 instant.fraction_s + (seconds - whole)};
  if (sum.fraction_s >= 1.0) {
    sum.fraction_s -= 1.0;
    ++sum.unix_seconds;
  }
  return sum;
}

}  // namespace tuka_tool

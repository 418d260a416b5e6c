/*
 * Converts between ISO 8601 text, calendar dates and a split Julian day, and does arithmetic on
 * the split form. Parsing checks the fields, turns the date into a day count, and passes the time
 * of day, shifted to UTC, to MakeUtcInstant, which carries whole days out of the fraction.
 * Formatting goes the other way, rounding to the microsecond before it works out the date.
 * AddSeconds also ends in MakeUtcInstant, so its results keep the fraction in [0, 1).
 */
#include "orbits/utc_instant.h"

#include <cmath>
#include <cstdio>

namespace tuka_tool {
namespace {

// Days from 1970-01-01 to a civil date (Gregorian), valid for all years.
long DaysFromCivil(long year, int month, int day) {
  // Years start in March here, so a leap day is the last day of its year and shifts no later
  // month: January 2026 becomes month 10 of year 2025.
  year -= month <= 2 ? 1 : 0;
  // Division truncates towards zero, so negative years are moved down first to get the floor.
  const long era = (year >= 0 ? year : year - 399) / 400;
  const long year_of_era = year - era * 400;
  const int shifted_month = month + (month > 2 ? -3 : 9);
  const long day_of_year = (153 * shifted_month + 2) / 5 + day - 1;
  const long day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // An era of 400 years has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
  // For 2000-03-01 this gives 5 * 146097 + 0 - 719468 = 11017.
  return era * 146097 + day_of_era - 719468;
}

// The inverse of DaysFromCivil, through the same March-based years and 400-year eras.
void CivilFromDays(long days, int& year, int& month, int& day) {
  days += 719468;
  const long era = (days >= 0 ? days : days - 146096) / 146097;
  const long day_of_era = days - era * 146097;
  // Leap days are taken out before dividing by 365. On the last day of an era, 146096, this is
  // (146096 - 100 + 4 - 1) / 365 = 399; without the last term it would be 400, a year too many.
  const long year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const long day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const long shifted_month = (5 * day_of_year + 2) / 153;
  day = static_cast<int>(day_of_year - (153 * shifted_month + 2) / 5 + 1);
  month = static_cast<int>(shifted_month < 10 ? shifted_month + 3 : shifted_month - 9);
  year = static_cast<int>(year_of_era + era * 400 + (month <= 2 ? 1 : 0));
}

// The month must be 1 to 12, as it indexes the table; ParseUtcInstant tests that first.
int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// Reads `count` digits at `pos` into `value`; false when they are not digits.
bool ReadDigits(const std::string& text, size_t& pos, int count, int& value) {
  value = 0;
  for (int i = 0; i < count; ++i, ++pos) {
    if (pos >= text.size() || text[pos] < '0' || text[pos] > '9') return false;
    value = value * 10 + (text[pos] - '0');
  }
  return true;
}

bool Expect(const std::string& text, size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

// The zone designator at `pos` to the end: minutes east of UTC.
std::optional<int> ReadZone(const std::string& text, size_t pos) {
  // Nothing may follow the designator, so trailing text makes the whole time invalid. "+02:00"
  // gives 120 and "-0530" gives -330.
  if (pos < text.size() && (text[pos] == 'Z' || text[pos] == 'z'))
    return pos + 1 == text.size() ? std::optional<int>(0) : std::nullopt;
  if (pos >= text.size() || (text[pos] != '+' && text[pos] != '-')) return std::nullopt;
  const int sign = text[pos++] == '-' ? -1 : 1;
  int hours = 0, minutes = 0;
  if (!ReadDigits(text, pos, 2, hours)) return std::nullopt;
  if (pos < text.size() && text[pos] == ':') ++pos;
  if (!ReadDigits(text, pos, 2, minutes) || pos != text.size()) return std::nullopt;
  if (hours > 23 || minutes > 59) return std::nullopt;
  return sign * (hours * 60 + minutes);
}

}  // namespace

double JulianDayOfDate(int year, int month, int day) {
  return static_cast<double>(DaysFromCivil(year, month, day)) + 2440587.5;
}

UtcInstant MakeUtcInstant(double julian_day, double day_fraction) {
  // The midnight at or before julian_day; any part of a day beyond it moves into the fraction. For
  // 2451545.0 and 0.75 the midnight is 2451544.5, the fraction 1.25 and the carry 1, giving
  // 2451545.5 and 0.25.
  const double whole_shift = std::floor(julian_day - 0.5) + 0.5;
  double fraction = day_fraction + (julian_day - whole_shift);
  const double carry = std::floor(fraction);
  return {whole_shift + carry, fraction - carry};
}

std::optional<UtcInstant> ParseUtcInstant(const std::string& text) {
  size_t pos = 0;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!ReadDigits(text, pos, 4, year) || !Expect(text, pos, '-') ||
      !ReadDigits(text, pos, 2, month) || !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, day))
    return std::nullopt;
  if (pos >= text.size() || (text[pos] != 'T' && text[pos] != 't' && text[pos] != ' '))
    return std::nullopt;
  ++pos;
  if (!ReadDigits(text, pos, 2, hour) || !Expect(text, pos, ':') ||
      !ReadDigits(text, pos, 2, minute) || !Expect(text, pos, ':') ||
      !ReadDigits(text, pos, 2, second))
    return std::nullopt;
  double second_fraction = 0.0;
  if (pos < text.size() && (text[pos] == '.' || text[pos] == ',')) {
    ++pos;
    double scale = 0.1;
    const size_t first = pos;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, scale *= 0.1)
      second_fraction += (text[pos] - '0') * scale;
    // A decimal mark needs at least one digit after it.
    if (pos == first) return std::nullopt;
  }
  const std::optional<int> zone_minutes = ReadZone(text, pos);
  if (!zone_minutes || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
      hour > 23 || minute > 59 || second > 59)
    return std::nullopt;
  // May be negative or exceed a day: 00:30 at +02:00 is -5400 s, a fraction of -0.0625, which
  // MakeUtcInstant turns into 0.9375 of the day before, 22:30.
  const double seconds_of_day = hour * 3600.0 + (minute - *zone_minutes) * 60.0 + second;
  return MakeUtcInstant(JulianDayOfDate(year, month, day),
                        seconds_of_day / 86400.0 + second_fraction / 86400.0);
}

std::string FormatUtcInstant(const UtcInstant& instant) {
  long long microseconds = std::llround(instant.day_fraction * 86400.0e6);
  double whole = instant.julian_day_whole;
  // Rounding can reach a full day, which must move to the next date; otherwise the hour would
  // print as 24.
  if (microseconds >= 86400000000LL) {
    microseconds -= 86400000000LL;
    whole += 1.0;
  }
  int year = 0, month = 0, day = 0;
  CivilFromDays(std::lround(whole - 2440587.5), year, month, day);
  const long long seconds = microseconds / 1000000;
  long long micro = microseconds % 1000000;
  char text[64];
  int n = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02lld:%02lld:%02lld", year, month, day,
                        seconds / 3600, seconds / 60 % 60, seconds % 60);
  if (micro != 0) {
    int digits = 6;
    // Ends because micro is not zero. The remaining digit count keeps leading zeros: 2500 becomes
    // 25 with four digits, printed as .0025.
    while (micro % 10 == 0) {
      micro /= 10;
      --digits;
    }
    n += std::snprintf(text + n, sizeof text - n, ".%0*lld", digits, micro);
  }
  std::snprintf(text + n, sizeof text - n, "Z");
  return text;
}

double SecondsBetween(const UtcInstant& epoch, const UtcInstant& t) {
  // Days and fractions are subtracted separately: a present-day Julian day held in one double
  // resolves only about 40 microseconds. The result is negative when t comes before the epoch.
  return ((t.julian_day_whole - epoch.julian_day_whole) + (t.day_fraction - epoch.day_fraction)) *
         86400.0;
}

UtcInstant AddSeconds(const UtcInstant& t, double seconds) {
  const double days = seconds / 86400.0;
  // The floor keeps the remainder non-negative for negative steps too: -1 s is -1 day plus 86399
  // s.
  const double whole_days = std::floor(days);
  return MakeUtcInstant(t.julian_day_whole + whole_days, t.day_fraction + (days - whole_days));
}

}  // namespace tuka_tool

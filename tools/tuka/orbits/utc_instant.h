// Instants in UTC as a Julian day split into the day (at 0h, ending in .5)
// and the fraction of it, so that microseconds survive the arithmetic.
//
// SGP4 needs no leap seconds: element sets carry their epoch in UTC, the
// propagator's time is minutes of UTC since that epoch, and an interval that
// spans a leap second is off by at most that one second (the catalogue's
// own convention). Instants on a leap second (second 60) are refused.
#pragma once

#include <optional>
#include <string>

namespace tuka_tool {

struct UtcInstant {
  double julian_day_whole = 2451544.5;  // the day, at 0h UTC
  double day_fraction = 0.0;            // of that day, [0, 1)
};

// Given text such as "2026-12-22T10:15:30.250Z" or "2026-12-22T12:15:30+02:00"
// (any number of decimals of the second; a time zone is required: "Z", ±HH:MM
// or ±HHMM), returns the instant; nothing when the text is not such a time.
std::optional<UtcInstant> ParseUtcInstant(const std::string& text);

// The instant as ISO 8601 UTC ("2026-12-22T10:15:30.25Z"), to the microsecond,
// without trailing zeros of the fraction.
std::string FormatUtcInstant(const UtcInstant& instant);

// The instant from a whole Julian day (any) and a fraction (any sign or size),
// normalised so that the fraction lies in [0, 1).
UtcInstant MakeUtcInstant(double julian_day, double day_fraction);

// t - epoch in seconds.
double SecondsBetween(const UtcInstant& epoch, const UtcInstant& t);

// The instant `seconds` after `t`.
UtcInstant AddSeconds(const UtcInstant& t, double seconds);

// Julian day at 0h UTC of a civil date (proleptic Gregorian).
double JulianDayOfDate(int year, int month, int day);

}  // namespace tuka_tool

// The time scales ephemerides are written in (UTC, TAI, TT, GPS) and UTC,
// with TAI - UTC from ERFA's table of leap seconds.
#pragma once

#include <optional>
#include <string>

#include "io/utc_instant.h"

namespace tuka_tool {

enum class TimeScale { kUtc, kTai, kTt, kGps };

// "UTC", "TAI", "TT", "GPS"; nothing for any other name.
std::optional<TimeScale> ParseTimeScale(const std::string& name);
const char* TimeScaleName(TimeScale scale);

// TAI - UTC in seconds at UTC instant `t` (ERFA's eraDat); `beyond_table` is
// set when `t` lies past the years the table is known to hold for (a leap
// second announced since may be missing).
double TaiMinusUtc_s(const UtcInstant& t, bool& beyond_table);

// How far the scale runs ahead of UTC at UTC instant `t`, seconds: 0, TAI -
// UTC, that plus 32.184, that less 19.
double ScaleMinusUtc_s(TimeScale scale, const UtcInstant& t, bool& beyond_table);

// The UTC instant at which the scale reads `reading` (a split Julian day of
// that scale, as UtcInstant holds it).
UtcInstant UtcOfReading(TimeScale scale, const UtcInstant& reading, bool& beyond_table);

// What the scale reads at UTC instant `t`.
UtcInstant ReadingAt(TimeScale scale, const UtcInstant& t, bool& beyond_table);

}  // namespace tuka_tool

#include "orbits/time_scale.h"

#include <erfa.h>

#include <cmath>

namespace tuka_tool {

std::optional<TimeScale> ParseTimeScale(const std::string& name) {
  if (name == "UTC") return TimeScale::kUtc;
  if (name == "TAI") return TimeScale::kTai;
  if (name == "TT") return TimeScale::kTt;
  if (name == "GPS") return TimeScale::kGps;
  return std::nullopt;
}

const char* TimeScaleName(TimeScale scale) {
  switch (scale) {
    case TimeScale::kUtc:
      return "UTC";
    case TimeScale::kTai:
      return "TAI";
    case TimeScale::kTt:
      return "TT";
    default:
      return "GPS";
  }
}

double TaiMinusUtc_s(const UtcInstant& t, bool& beyond_table) {
  int year = 0, month = 0, day = 0;
  double fraction = 0.0;
  eraJd2cal(t.julian_day_whole, t.day_fraction, &year, &month, &day, &fraction);
  double delta = 0.0;
  // 1: a year past the table's end of validity; negative: before 1960.
  const int status = eraDat(year, month, day, fraction, &delta);
  if (status == 1) beyond_table = true;
  return delta;
}

double ScaleMinusUtc_s(TimeScale scale, const UtcInstant& t, bool& beyond_table) {
  if (scale == TimeScale::kUtc) return 0.0;
  const double tai = TaiMinusUtc_s(t, beyond_table);
  if (scale == TimeScale::kTai) return tai;
  return scale == TimeScale::kTt ? tai + 32.184 : tai - 19.0;
}

UtcInstant UtcOfReading(TimeScale scale, const UtcInstant& reading, bool& beyond_table) {
  // The offset at the reading taken as UTC, then again at the UTC found:
  // the two differ only within a leap second's reach of a step.
  UtcInstant utc = AddSeconds(reading, -ScaleMinusUtc_s(scale, reading, beyond_table));
  utc = AddSeconds(reading, -ScaleMinusUtc_s(scale, utc, beyond_table));
  return utc;
}

UtcInstant ReadingAt(TimeScale scale, const UtcInstant& t, bool& beyond_table) {
  return AddSeconds(t, ScaleMinusUtc_s(scale, t, beyond_table));
}

}  // namespace tuka_tool

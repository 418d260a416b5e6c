/*
 * Turns fixed-column text into parallel vectors of days and values, then interpolates linearly
 * between the two days around an instant. The parser subtracts each day's TAI - UTC from UT1 - UTC
 * and the lookup adds back the one of the asked instant, so a leap second between two rows is not
 * spread over the day. The lookup relies on what the parser ensures: at least one row, vectors of
 * equal length and rising days.
 */
#include "orbits/iers_finals.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "io/input_error.h"
#include "orbits/time_scale.h"

namespace tuka_tool {
namespace {

constexpr double kMjdZero = 2400000.5;

// Columns first..last (1-based) of `line` as a number; false when blank.
bool Field(const std::string& line, std::size_t first, std::size_t last, double& value) {
  if (line.size() < last) return false;
  const std::string text = line.substr(first - 1, last - first + 1);
  if (text.find_first_not_of(' ') == std::string::npos) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  // If strtod converts nothing, `end` stays at the start of the text and the search finds a
  // character that is not a space. So "12.3 " passes and "12.3x" fails.
  return end != nullptr &&
         text.find_first_not_of(' ', static_cast<std::size_t>(end - text.c_str())) ==
             std::string::npos;
}

}  // namespace

EarthOrientationTable ParseFinals2000A(const std::string& text, const std::string& source) {
  EarthOrientationTable table;
  table.source = source;
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.find_first_not_of(" \r") == std::string::npos) continue;
    double mjd = 0, x = 0, y = 0, dut1 = 0;
    if (!Field(line, 8, 15, mjd))
      throw InputError(source + ":" + std::to_string(number) +
                       ": MJD (columns 8-15): not a number (expected a finals2000A file)");
    // Beyond the predictions the values are blank: the table ends there.
    if (!Field(line, 19, 27, x) || !Field(line, 38, 46, y) || !Field(line, 59, 68, dut1)) continue;
    if (!table.mjd.empty() && !(mjd > table.mjd.back()))
      throw InputError(source + ":" + std::to_string(number) + ": MJD: not after the line before");
    bool beyond = false;
    const UtcInstant day = MakeUtcInstant(kMjdZero + mjd, 0.0);
    table.mjd.push_back(mjd);
    table.xp.push_back(x);
    table.yp.push_back(y);
    // Across a leap second UT1 - UTC might go from -0.4 to 0.6 while TAI - UTC goes from 36 to 37:
    // both rows then hold -36.4.
    table.ut1MinusTai.push_back(dut1 - TaiMinusUtc_s(day, beyond));
  }
  if (table.mjd.empty()) throw InputError(source + ": no day with UT1 - UTC and polar motion");
  return table;
}

EarthOrientation EarthOrientationAt(const EarthOrientationTable& table, const UtcInstant& t) {
  const double mjd = (t.julian_day_whole - kMjdZero) + t.day_fraction;
  // The last row's 0h ends the range, so an instant later on that day is refused.
  if (mjd < table.mjd.front() || mjd > table.mjd.back()) {
    const auto day = [](double m) {
      return FormatUtcInstant(MakeUtcInstant(kMjdZero + m, 0.0)).substr(0, 10);
    };
    throw InputError(table.source + ": no Earth orientation for " + FormatUtcInstant(t) +
                     " (the file covers " + day(table.mjd.front()) + " to " +
                     day(table.mjd.back()) + ")");
  }
  // The day at or before the instant (the one before the last at its end).
  const std::size_t after = static_cast<std::size_t>(
      std::upper_bound(table.mjd.begin(), table.mjd.end(), mjd) - table.mjd.begin());
  // For days 10, 11, 12 and mjd 12, `after` is 3; k is capped at 1 and w becomes 1, which gives
  // the last row. A table of one row uses k = next = 0 and w = 0.
  const std::size_t k =
      std::min(after == 0 ? 0 : after - 1, table.mjd.size() > 1 ? table.mjd.size() - 2 : 0);
  const double span = table.mjd.size() > 1 ? table.mjd[k + 1] - table.mjd[k] : 1.0;
  const double w = table.mjd.size() > 1 ? (mjd - table.mjd[k]) / span : 0.0;
  const std::size_t next = table.mjd.size() > 1 ? k + 1 : k;
  const auto between = [&](const std::vector<double>& v) { return v[k] + w * (v[next] - v[k]); };
  bool beyond = false;
  EarthOrientation out;
  out.xp_arcsec = between(table.xp);
  out.yp_arcsec = between(table.yp);
  out.dut1_s = between(table.ut1MinusTai) + TaiMinusUtc_s(t, beyond);
  return out;
}

}  // namespace tuka_tool

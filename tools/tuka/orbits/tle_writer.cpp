/*
 * Turns an element set into its two fixed-column lines. FormatElementSet prints each line up to
 * its checksum column through one shared buffer, with small helpers for the epoch and the first
 * derivative. The checksums are added last, since they are computed from all the characters before
 * them.
 */
#include "orbits/tle_writer.h"

#include <cmath>
#include <cstdio>

#include "orbits/tle_fields.h"

namespace tuka_tool {
namespace {

void AppendChecksum(std::string& line) { line += static_cast<char>('0' + TleChecksum(line)); }

// The epoch as two-digit year and day of the year with eight decimals.
std::string EpochField(const UtcInstant& epoch) {
  const std::string iso = FormatUtcInstant(epoch);
  const int year = std::stoi(iso.substr(0, 4));
  // Days count from 1, so noon on 2026-12-22, the 356th day, gives 26356.50000000.
  const double day =
      (epoch.julian_day_whole - JulianDayOfDate(year, 1, 1)) + 1.0 + epoch.day_fraction;
  char text[32];
  std::snprintf(text, sizeof text, "%02d%012.8f", year % 100, day);
  return text;
}

// " .00002182" form: sign, no leading zero, eight decimals.
std::string DerivativeField(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.8f", std::fabs(value));
  // Skipping the first character drops the 0 before the point, which works only for magnitudes
  // below 1.
  return std::string(value < 0 ? "-" : " ") + (text + 1);
}

}  // namespace

TleLines FormatElementSet(const ElementSet& e) {
  const std::string catalogue = EncodeCatalogueNumber(e.catalogue_number).value_or("00000");
  char text[128];
  std::snprintf(text, sizeof text, "1 %s%c %-8.8s %s %s %s %s 0 %4d", catalogue.c_str(),
                e.classification, e.international_designator.c_str(), EpochField(e.epoch).c_str(),
                DerivativeField(e.mean_motion_dot_rev_day2).c_str(),
                EncodeExponentField(e.mean_motion_ddot_rev_day3).c_str(),
                EncodeExponentField(e.bstar_per_earth_radius).c_str(), e.element_number % 10000);
  TleLines lines{text, ""};
  // The column has no decimal point: 0.0006703 is printed as 0006703.
  const long eccentricity = std::lround(e.eccentricity * 1e7);
  std::snprintf(text, sizeof text, "2 %s %8.4f %8.4f %07ld %8.4f %8.4f %11.8f%5ld",
                catalogue.c_str(), e.inclination_deg, e.right_ascension_deg, eccentricity,
                e.argument_of_perigee_deg, e.mean_anomaly_deg, e.mean_motion_rev_day,
                e.revolution_number % 100000);
  lines.line2 = text;
  AppendChecksum(lines.line1);
  AppendChecksum(lines.line2);
  return lines;
}

}  // namespace tuka_tool

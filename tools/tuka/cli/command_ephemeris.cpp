#include <cmath>
#include <iostream>
#include <nlohmann/json.hpp>
#include <vector>

#include "cli/commands.h"
#include "geodetic_conversion.h"
#include "io/format_text.h"
#include "io/input_error.h"
#include "io/read_text_file.h"
#include "orbits/satellite_ephemeris.h"
#include "orbits/tle_file.h"

namespace tuka_tool {
namespace {

// More rows than any analyst reads: a step mistaken for another unit.
constexpr double kMaxRows = 1e6;

struct Row {
  std::string time;
  EarthFixedState state;
  GeoPoint below;  // sub-satellite point, height of the satellite
};

UtcInstant Instant(const std::string& text, const char* option) {
  const std::optional<UtcInstant> t = ParseUtcInstant(text);
  if (!t)
    throw UsageError(std::string(option) + ": \"" + text +
                     "\" is not an ISO 8601 time with a zone, e.g. 2026-12-22T10:15:30Z");
  return *t;
}

// The instants asked for: --at alone, or --at to --to by --step.
std::vector<UtcInstant> Instants(const EphemerisOptions& options) {
  const UtcInstant from = Instant(options.at, "--at");
  if (options.to.empty()) return {from};
  const double span_s = SecondsBetween(from, Instant(options.to, "--to"));
  if (span_s < 0.0) throw UsageError("--to: before --at");
  if (!(options.step_s > 0.0))
    throw UsageError("--step: needs a positive number of seconds with --to");
  if (span_s / options.step_s + 1.0 > kMaxRows)
    throw UsageError("--step: more than a million instants; choose a longer step");
  std::vector<UtcInstant> instants;
  const long steps = static_cast<long>(std::floor(span_s / options.step_s + 1e-9));
  for (long k = 0; k <= steps; ++k) instants.push_back(AddSeconds(from, k * options.step_s));
  return instants;
}

std::string CsvText(const std::vector<Row>& rows) {
  std::string text = "time,x,y,z,vx,vy,vz,lon,lat,height\n";
  for (const Row& row : rows) {
    const EarthFixedState& s = row.state;
    text += row.time + Format(",%.3f,%.3f,%.3f,%.6f,%.6f,%.6f,%.9f,%.9f,%.3f\n", s.r_m[0], s.r_m[1],
                              s.r_m[2], s.v_m_s[0], s.v_m_s[1], s.v_m_s[2], row.below.lon,
                              row.below.lat, row.below.height);
  }
  return text;
}

std::string JsonText(const ElementSet& set, const std::vector<Row>& rows) {
  nlohmann::ordered_json states = nlohmann::ordered_json::array();
  for (const Row& row : rows) {
    const EarthFixedState& s = row.state;
    states.push_back({{"time", row.time},
                      {"x", s.r_m[0]},
                      {"y", s.r_m[1]},
                      {"z", s.r_m[2]},
                      {"vx", s.v_m_s[0]},
                      {"vy", s.v_m_s[1]},
                      {"vz", s.v_m_s[2]},
                      {"lon", row.below.lon},
                      {"lat", row.below.lat},
                      {"height", row.below.height}});
  }
  const nlohmann::ordered_json out = {{"satellite", set.name},
                                      {"catalogueNumber", set.catalogue_number},
                                      {"epoch", FormatUtcInstant(set.epoch)},
                                      {"frame", "Earth-fixed (m, m/s)"},
                                      {"states", states}};
  return out.dump(2) + "\n";
}

}  // namespace

int RunEphemerisCommand(const std::string& file, const EphemerisOptions& options) {
  const std::vector<UtcInstant> instants = Instants(options);
  const std::vector<ElementSet> sets = ParseElementSets(ReadTextFile(file), file);
  const ElementSet& elements = SelectElementSet(sets, options.satellite, file);
  // Every row first, so that a failure part way leaves nothing half-printed.
  std::vector<Row> rows;
  std::string first_warning;
  size_t warned = 0;
  try {
    const SatelliteEphemeris ephemeris = MakeSatelliteEphemeris(elements);
    ResonanceCache cache;
    for (const UtcInstant& t : instants) {
      const EphemerisPoint point = EarthFixedStateAt(ephemeris, t, options.orientation, &cache);
      if (!point.warning.empty() && warned++ == 0) first_warning = point.warning;
      const EarthFixedState& s = point.state;
      rows.push_back(
          {FormatUtcInstant(t), s, tuka::EcefToGeodetic({s.r_m[0], s.r_m[1], s.r_m[2]})});
    }
  } catch (const InputError& e) {
    throw InputError(file + ": " + e.what());
  }
  if (warned > 0)
    std::cerr << "tuka: warning: " << first_warning
              << (warned > 1 ? Format(" (and %zu later instants)", warned - 1) : "") << "\n";
  std::cout << (options.json ? JsonText(elements, rows) : CsvText(rows));
  if (!std::cout.flush()) throw InputError("standard output: cannot write");
  return 0;
}

}  // namespace tuka_tool

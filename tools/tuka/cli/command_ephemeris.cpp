#include <cmath>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/option_values.h"
#include "geodetic_conversion.h"
#include "io/format_text.h"
#include "io/input_error.h"
#include "io/read_text_file.h"
#include "io/standard_streams.h"
#include "io/terminal_text.h"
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

struct EphemerisArguments {
  std::string file;
  std::string at;         // ISO 8601 instant
  std::string to;         // empty: --at alone
  double step_s = 0.0;    // with `to`
  std::string satellite;  // name or catalogue number; empty: the file's only set
  bool json = false;
  EarthOrientation orientation;
};

// --at and --to, checked as they are parsed (a bad value is a usage error).
CLI::Validator InstantValidator() {
  return CLI::Validator(
      [](const std::string& text) -> std::string {
        return ParseUtcInstant(text) ? ""
                                     : "\"" + text +
                                           "\" is not an ISO 8601 time with a zone, e.g. "
                                           "2026-12-22T10:15:30Z";
      },
      "TIME");
}

// The instants asked for: --at alone, or --at to --to by --step; a series
// that runs backwards or past a million instants is a usage error.
std::vector<UtcInstant> Instants(const EphemerisArguments& arguments) {
  const UtcInstant from = *ParseUtcInstant(arguments.at);
  if (arguments.to.empty()) return {from};
  const double span_s = SecondsBetween(from, *ParseUtcInstant(arguments.to));
  if (span_s < 0.0) throw CLI::ValidationError("--to", "before --at");
  if (!(arguments.step_s > 0.0))
    throw CLI::ValidationError("--step", "needs a positive number of seconds with --to");
  if (span_s / arguments.step_s + 1.0 > kMaxRows)
    throw CLI::ValidationError("--step", "more than a million instants; choose a longer step");
  std::vector<UtcInstant> instants;
  const long steps = static_cast<long>(std::floor(span_s / arguments.step_s + 1e-9));
  for (long k = 0; k <= steps; ++k) instants.push_back(AddSeconds(from, k * arguments.step_s));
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

int RunEphemerisCommand(const EphemerisArguments& arguments,
                        const std::vector<UtcInstant>& instants) {
  const std::string& file = arguments.file;
  const std::vector<ElementSet> sets = ParseElementSets(ReadTextFile(file), file);
  const ElementSet& elements = SelectElementSet(sets, arguments.satellite, file);
  // Every row first, so that a failure part way leaves nothing half-printed.
  std::vector<Row> rows;
  std::string first_warning;
  size_t warned = 0;
  try {
    const SatelliteEphemeris ephemeris = MakeSatelliteEphemeris(elements);
    ResonanceCache cache;
    for (const UtcInstant& t : instants) {
      const EphemerisPoint point = EarthFixedStateAt(ephemeris, t, arguments.orientation, &cache);
      if (!point.warning.empty() && warned++ == 0) first_warning = point.warning;
      const EarthFixedState& s = point.state;
      rows.push_back(
          {FormatUtcInstant(t), s, tuka::EcefToGeodetic({s.r_m[0], s.r_m[1], s.r_m[2]})});
    }
  } catch (const InputError& e) {
    throw InputError(file + ": " + e.what());
  }
  if (warned > 0)
    std::cerr << "tuka: warning: " << TerminalText(first_warning)
              << (warned > 1 ? Format(" (and %zu later instants)", warned - 1) : "") << "\n";
  WriteStandardOutput(arguments.json ? JsonText(elements, rows) : CsvText(rows));
  return 0;
}

}  // namespace

Command AddEphemerisCommand(CLI::App& tuka) {
  const auto arguments = std::make_shared<EphemerisArguments>();
  const auto instants = std::make_shared<std::vector<UtcInstant>>();
  CLI::App* ephemeris = tuka.add_subcommand(
      "ephemeris",
      "Earth-fixed states of a satellite from its two-line elements (SGP4/SDP4), as CSV or JSON");
  ephemeris->add_option("TLEFILE", arguments->file, "File of two- or three-line element sets")
      ->required()
      ->check(NonEmptyName());
  ephemeris->add_option("--at", arguments->at, "Instant (ISO 8601, e.g. 2026-12-22T10:15:30Z)")
      ->required()
      ->check(InstantValidator());
  CLI::Option* to = ephemeris->add_option("--to", arguments->to, "Last instant of a series")
                        ->check(InstantValidator());
  ephemeris->add_option("--step", arguments->step_s, "Seconds between the instants")
      ->needs(to)
      ->type_name("SECONDS")
      ->check(PositiveNumberUpTo(1e9, "s"));
  ephemeris->add_option("--satellite", arguments->satellite,
                        "Name or catalogue number (needed when the file holds several)");
  ephemeris->add_flag("--json", arguments->json, "Print JSON instead of CSV");
  ephemeris->add_option("--dut1", arguments->orientation.dut1_s, "UT1 - UTC, seconds")
      ->check(NumberFrom(-1.0, 1.0, "s"));
  ephemeris->add_option("--xp", arguments->orientation.xp_arcsec, "Polar motion x, arcseconds")
      ->check(NumberFrom(-2.0, 2.0, "arcseconds"));
  ephemeris->add_option("--yp", arguments->orientation.yp_arcsec, "Polar motion y, arcseconds")
      ->check(NumberFrom(-2.0, 2.0, "arcseconds"));
  // The series is checked while the arguments are parsed, so that its
  // faults are usage errors too.
  ephemeris->callback([arguments, instants] { *instants = Instants(*arguments); });
  ephemeris->footer(
      "Columns: time,x,y,z,vx,vy,vz (Earth-fixed m, m/s),lon,lat,height (sub-satellite point,\n"
      "degrees and m). See docs/orbits.md.\n"
      "Example:\n"
      "  tuka ephemeris examples/scenarios/satellites.tle --satellite 91001 \\\n"
      "      --at 2026-12-22T00:00:00Z --to 2026-12-23T00:00:00Z --step 3600");
  return {ephemeris, [arguments, instants] { return RunEphemerisCommand(*arguments, *instants); }};
}

}  // namespace tuka_tool

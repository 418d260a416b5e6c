/*
 * Computes Earth-fixed states of a satellite at one instant or over an even series, and prints
 * them as CSV, JSON or an orbit ephemeris message. Parsing checks the instants and a callback
 * turns them into a Series, which the action shares. The action goes through the series twice: the
 * first pass brings out failures and warnings before anything is printed, the second formats the
 * rows. Row writers append to one text buffer that is flushed as it fills, so output size does not
 * drive memory use. The JSON header, the row separators and the closing text are separate pieces
 * that form a valid document only together.
 */
#include <cmath>
#include <ctime>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/ephemeris_text.h"
#include "cli/option_values.h"
#include "geodetic_conversion.h"
#include "io/format_text.h"
#include "io/read_text_file.h"
#include "io/standard_streams.h"
#include "io/terminal_text.h"
#include "orbits/satellite_ephemeris.h"
#include "scenario/ephemeris_source.h"

namespace tuka_tool {
namespace {

// More rows than any analyst reads: a step mistaken for another unit.
constexpr double kMaxRows = 1e6;
// Output is written in pieces of this size: memory stays flat.
constexpr std::size_t kChunk_bytes = 1 << 20;

struct EphemerisArguments {
  std::string file;
  std::string at;       // ISO 8601 instant
  std::string to;       // empty: --at alone
  double step_s = 0.0;  // with `to`
  bool json = false;
  bool oem = false;
  EphemerisRequest request;  // its file is `file`
};

// --at and --to, checked as they are parsed (a bad value is a usage error).
CLI::Validator InstantValidator() {
  // CLI11 takes an empty result as accepted and other text as the error message.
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
struct Series {
  UtcInstant from;
  double step_s = 0.0;
  long count = 1;
  // Each instant is worked out from the start and not from the previous one, so rounding does not
  // build up along the series. A single instant is returned as parsed.
  UtcInstant At(long k) const { return count == 1 ? from : AddSeconds(from, k * step_s); }
};

// Both texts are dereferenced without a test because InstantValidator has already accepted them;
// call this only after parsing has checked them.
Series InstantSeries(const EphemerisArguments& arguments) {
  Series series{*ParseUtcInstant(arguments.at), arguments.step_s, 1};
  if (arguments.to.empty()) return series;
  const double span_s = SecondsBetween(series.from, *ParseUtcInstant(arguments.to));
  if (span_s < 0.0) throw CLI::ValidationError("--to", "before --at");
  // Without --step the value is still 0 and ends here. Written as a negated comparison, the test
  // refuses NaN too.
  if (!(arguments.step_s > 0.0))
    throw CLI::ValidationError("--step", "needs a positive number of seconds with --to");
  // Compared as a double before the cast below, since a huge quotient would not fit a long.
  if (span_s / arguments.step_s + 1.0 > kMaxRows)
    throw CLI::ValidationError("--step", "more than a million instants; choose a longer step");
  // Both ends count: a day at 3600 s gives 24 + 1 = 25 instants. The small term rescues quotients
  // that fall just short of a whole number: 0.3 / 0.1 comes out slightly below 3 and would lose
  // its last instant. A span that is no multiple of the step stops early: 100 s at 30 s gives 4
  // instants, the last at 90 s.
  series.count = static_cast<long>(std::floor(span_s / arguments.step_s + 1e-9)) + 1;
  return series;
}

// Collects text and hands it to standard output a piece at a time.
struct ChunkedOutput {
  std::string text;
  // Called after whole rows, so the buffer can exceed the limit by about one row. Finish must
  // follow the last row, or what remains below the limit is never printed.
  void MaybeFlush() {
    if (text.size() < kChunk_bytes) return;
    WriteStandardOutput(text);
    text.clear();
  }
  void Finish() { WriteStandardOutput(text); }
};

void AppendCsvRow(std::string& out, InstantWriter& instants, const UtcInstant& t,
                  const EarthFixedState& s) {
  const GeoPoint below = tuka::EcefToGeodetic({s.r_m[0], s.r_m[1], s.r_m[2]});
  instants.Append(out, t);
  // The values and their decimals run in parallel, in the order of the CSV heading in
  // RunEphemerisCommand; change all three together. Nine decimals of a degree are about 0.1 mm on
  // the ground.
  const double values[] = {s.r_m[0],   s.r_m[1],  s.r_m[2],  s.v_m_s[0],  s.v_m_s[1],
                           s.v_m_s[2], below.lon, below.lat, below.height};
  const int decimals[] = {3, 3, 3, 6, 6, 6, 9, 9, 3};
  for (int k = 0; k < 9; ++k) {
    out += ',';
    AppendFixed(out, values[k], decimals[k]);
  }
  out += '\n';
}

// A state as the JSON output has always written it (nlohmann's numbers),
// indented for its place in "states".
void AppendJsonState(std::string& out, const std::string& time, const EarthFixedState& s) {
  const GeoPoint below = tuka::EcefToGeodetic({s.r_m[0], s.r_m[1], s.r_m[2]});
  const nlohmann::ordered_json state = {
      {"time", time},     {"x", s.r_m[0]},         {"y", s.r_m[1]},    {"z", s.r_m[2]},
      {"vx", s.v_m_s[0]}, {"vy", s.v_m_s[1]},      {"vz", s.v_m_s[2]}, {"lon", below.lon},
      {"lat", below.lat}, {"height", below.height}};
  const std::string text = state.dump(2);
  out += "    ";
  // The dump indents for a document of its own. Four spaces before the first line and after each
  // newline move it to its depth in "states", so a member indented by 2 ends up at 6.
  for (char c : text) {
    out += c;
    if (c == '\n') out += "    ";
  }
}

// The header of the JSON output up to the opening of "states".
std::string JsonHeader(const nlohmann::ordered_json& header) {
  nlohmann::ordered_json out = header;
  // "states" is added last and its one element holds no bracket, so the last '[' in the dump is
  // the one that opens this array. Everything after it is cut off, and RunEphemerisCommand appends
  // the rows and the matching closing brackets.
  out["states"] = nlohmann::ordered_json::array({0});
  const std::string text = out.dump(2);
  return text.substr(0, text.rfind('[') + 1) + "\n";
}

std::string OemHeader(const EphemerisSource& source, const Series& series) {
  const std::time_t now = std::time(nullptr);
  char created[32];
  std::strftime(created, sizeof created, "%Y-%m-%dT%H:%M:%S", std::gmtime(&now));
  const auto epoch = [](const UtcInstant& t) {
    std::string text = FormatUtcInstant(t);
    // Removes exactly one character, which relies on the formatted instant ending in a one-letter
    // zone.
    text.pop_back();  // no zone: TIME_SYSTEM says it
    return text;
  };
  // An empty object ID falls back to the object's name. The stop time is the last instant written,
  // which can be earlier than --to when the span is no multiple of the step.
  return std::string("CCSDS_OEM_VERS = 2.0\nCREATION_DATE = ") + created +
         "\nORIGINATOR = tuka\n\nMETA_START\nOBJECT_NAME = " + source.objectName +
         "\nOBJECT_ID = " + (source.objectId.empty() ? source.objectName : source.objectId) +
         "\nCENTER_NAME = EARTH\nREF_FRAME = ITRF\nTIME_SYSTEM = UTC\nSTART_TIME = " +
         epoch(series.At(0)) + "\nSTOP_TIME = " + epoch(series.At(series.count - 1)) +
         "\nMETA_STOP\n";
}

void AppendOemRow(std::string& out, InstantWriter& instants, const UtcInstant& t,
                  const EarthFixedState& s) {
  instants.Append(out, t);
  // Drops the one-letter zone from what was just appended, to match the times in the header.
  out.pop_back();  // the zone
  const double values[] = {s.r_m[0], s.r_m[1], s.r_m[2], s.v_m_s[0], s.v_m_s[1], s.v_m_s[2]};
  for (int k = 0; k < 6; ++k) {
    out += ' ';
    AppendFixed(out, values[k] / 1000.0, k < 3 ? 6 : 9);  // km to the mm, km/s to the um/s
  }
  out += '\n';
}

int RunEphemerisCommand(const EphemerisArguments& arguments, const Series& series) {
  const std::string& file = arguments.file;
  const std::string text = ReadTextFile(file);
  // Every instant is computed once first, so that a failure part way leaves
  // nothing half-printed; then again as the rows are written, so that no
  // row is held.
  EphemerisRequest request = arguments.request;
  request.file = file;
  std::string first_warning;
  size_t warned = 0;
  {
    // This source ends with its block; the rows come from a second one, read from the same text
    // and request.
    const EphemerisSource checking = ReadEphemerisSource(text, request);
    for (long k = 0; k < series.count; ++k) {
      const EphemerisPoint point = checking.at(series.At(k));
      // The count rises with each warning while only the first text is kept: three warnings print
      // the first and "(and 2 later instants)".
      if (!point.warning.empty() && warned++ == 0) first_warning = point.warning;
    }
  }
  // Warnings go to the error stream, so that they do not mix with the rows on standard output.
  if (warned > 0)
    std::cerr << "tuka: warning: " << TerminalText(first_warning)
              << (warned > 1 ? Format(" (and %zu later instants)", warned - 1) : "") << "\n";
  const EphemerisSource source = ReadEphemerisSource(text, request);
  ChunkedOutput out;
  InstantWriter instants;
  if (arguments.json) {
    out.text = JsonHeader(source.header);
  } else if (arguments.oem) {
    out.text = OemHeader(source, series);
  } else {
    out.text = "time,x,y,z,vx,vy,vz,lon,lat,height\n";
  }
  for (long k = 0; k < series.count; ++k) {
    const UtcInstant t = series.At(k);
    const EarthFixedState s = source.at(t).state;
    if (arguments.json) {
      // JSON allows no comma after the last element, so the comma goes before every state but the
      // first.
      if (k > 0) out.text += ",\n";
      AppendJsonState(out.text, FormatUtcInstant(t), s);
    } else if (arguments.oem) {
      AppendOemRow(out.text, instants, t, s);
    } else {
      AppendCsvRow(out.text, instants, t, s);
    }
    out.MaybeFlush();
  }
  if (arguments.json) out.text += "\n  ]\n}\n";
  out.Finish();
  return 0;
}

}  // namespace

Command AddEphemerisCommand(CLI::App& tuka) {
  // Both objects are shared with the callback and the returned action: parsing fills them after
  // this function has returned, and the action reads them later still.
  const auto arguments = std::make_shared<EphemerisArguments>();
  const auto series = std::make_shared<Series>();
  CLI::App* ephemeris = tuka.add_subcommand(
      "ephemeris",
      "Earth-fixed states of a satellite from its two-line elements (SGP4/SDP4), an orbit "
      "ephemeris message or geostationary station data, as CSV, JSON or an OEM");
  ephemeris
      ->add_option("FILE", arguments->file,
                   "File of two- or three-line element sets, an orbit ephemeris message (KVN), "
                   "or station data {\"geostationary\": {...}}")
      ->required()
      ->check(NonEmptyName());
  ephemeris->add_option("--at", arguments->at, "Instant (ISO 8601, e.g. 2026-12-22T10:15:30Z)")
      ->required()
      ->check(InstantValidator());
  CLI::Option* to = ephemeris->add_option("--to", arguments->to, "Last instant of a series")
                        ->check(InstantValidator());
  // --step without --to is refused here; --to without --step is caught in InstantSeries, where the
  // step is still 0.
  ephemeris->add_option("--step", arguments->step_s, "Seconds between the instants")
      ->needs(to)
      ->type_name("SECONDS")
      ->check(PositiveNumberUpTo(1e9, "s"));
  ephemeris->add_option("--satellite", arguments->request.satellite,
                        "Name or catalogue number (needed when the file holds several)");
  CLI::Option* json = ephemeris->add_flag("--json", arguments->json, "Print JSON instead of CSV");
  ephemeris
      ->add_flag("--oem", arguments->oem,
                 "Print an orbit ephemeris message (KVN; ITRF, UTC, km) instead of CSV")
      ->excludes(json);
  CLI::Option* dut1 =
      ephemeris->add_option("--dut1", arguments->request.orientation.dut1_s, "UT1 - UTC, seconds")
          ->check(NumberFrom(-1.0, 1.0, "s"));
  CLI::Option* xp = ephemeris
                        ->add_option("--xp", arguments->request.orientation.xp_arcsec,
                                     "Polar motion x, arcseconds")
                        ->check(NumberFrom(-2.0, 2.0, "arcseconds"));
  CLI::Option* yp = ephemeris
                        ->add_option("--yp", arguments->request.orientation.yp_arcsec,
                                     "Polar motion y, arcseconds")
                        ->check(NumberFrom(-2.0, 2.0, "arcseconds"));
  // The file supplies the same three quantities as the single options, so giving both would leave
  // two values for one quantity.
  ephemeris
      ->add_option("--finals", arguments->request.finals,
                   "IERS finals2000A file: UT1 - UTC and polar motion at each instant")
      ->excludes(dut1)
      ->excludes(xp)
      ->excludes(yp);
  // The series is checked while the arguments are parsed, so that its
  // faults are usage errors too.
  ephemeris->callback([arguments, series] { *series = InstantSeries(*arguments); });
  ephemeris->footer(
      "Columns: time,x,y,z,vx,vy,vz (Earth-fixed m, m/s),lon,lat,height (sub-satellite point,\n"
      "degrees and m). See docs/orbits.md.\n"
      "Example:\n"
      "  tuka ephemeris examples/scenarios/satellites.tle --satellite 91001 \\\n"
      "      --at 2026-12-22T00:00:00Z --to 2026-12-23T00:00:00Z --step 3600");
  // The action captures the pointers and not their contents, because at this point the series
  // still has its default values.
  return {ephemeris, [arguments, series] { return RunEphemerisCommand(*arguments, *series); }};
}

}  // namespace tuka_tool

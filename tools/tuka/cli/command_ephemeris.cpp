#include <cmath>
#include <ctime>
#include <functional>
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
#include "io/input_error.h"
#include "io/read_text_file.h"
#include "io/standard_streams.h"
#include "io/terminal_text.h"
#include "orbits/element_set_error.h"
#include "orbits/iers_finals.h"
#include "orbits/oem_ephemeris.h"
#include "orbits/oem_xml.h"
#include "orbits/satellite_ephemeris.h"
#include "orbits/tle_file.h"
#include "scenario/geostationary_record.h"

namespace tuka_tool {
namespace {

// More rows than any analyst reads: a step mistaken for another unit.
constexpr double kMaxRows = 1e6;
// Output is written in pieces of this size: memory stays flat.
constexpr std::size_t kChunk_bytes = 1 << 20;

struct EphemerisArguments {
  std::string file;
  std::string at;         // ISO 8601 instant
  std::string to;         // empty: --at alone
  double step_s = 0.0;    // with `to`
  std::string satellite;  // name or catalogue number; empty: the file's only set
  bool json = false;
  bool oem = false;
  EarthOrientation orientation;
  std::string finals;  // an IERS finals2000A file: the orientation at each instant
};

// The Earth's orientation at an instant: the options' values, or the IERS
// series interpolated (which throws InputError outside its days).
using OrientationAt = std::function<EarthOrientation(const UtcInstant&)>;

OrientationAt MakeOrientationAt(const EphemerisArguments& arguments) {
  if (arguments.finals.empty()) {
    const EarthOrientation fixed = arguments.orientation;
    return [fixed](const UtcInstant&) { return fixed; };
  }
  auto table = std::make_shared<const EarthOrientationTable>(
      ParseFinals2000A(ReadTextFile(arguments.finals), arguments.finals));
  return [table](const UtcInstant& t) { return EarthOrientationAt(*table, t); };
}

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
struct Series {
  UtcInstant from;
  double step_s = 0.0;
  long count = 1;
  UtcInstant At(long k) const { return count == 1 ? from : AddSeconds(from, k * step_s); }
};

Series InstantSeries(const EphemerisArguments& arguments) {
  Series series{*ParseUtcInstant(arguments.at), arguments.step_s, 1};
  if (arguments.to.empty()) return series;
  const double span_s = SecondsBetween(series.from, *ParseUtcInstant(arguments.to));
  if (span_s < 0.0) throw CLI::ValidationError("--to", "before --at");
  if (!(arguments.step_s > 0.0))
    throw CLI::ValidationError("--step", "needs a positive number of seconds with --to");
  if (span_s / arguments.step_s + 1.0 > kMaxRows)
    throw CLI::ValidationError("--step", "more than a million instants; choose a longer step");
  series.count = static_cast<long>(std::floor(span_s / arguments.step_s + 1e-9)) + 1;
  return series;
}

// One source of states: how it is named, how its states become Earth-fixed
// and with what error, and the state at an instant (throws InputError).
struct StateSource {
  nlohmann::ordered_json header;  // the JSON fields before "states"
  std::string objectName, objectId;
  std::function<EphemerisPoint(const UtcInstant&)> at;
};

// The element-set model's figures for the set's class, in a line.
std::string ElementSetErrorText(const ElementSet& elements) {
  const OrbitClass orbit = ClassOfOrbit(elements);
  const ElementSetAccuracy a = AccuracyOfClass(orbit);
  return Format(
      "element-set model (%s): %.2g / %.2g / %.2g km radial / along-track / cross-track at the "
      "epoch, growing %.2g / %.2g / %.2g km a day",
      OrbitClassName(orbit), a.atEpoch_m[0] / 1e3, a.atEpoch_m[1] / 1e3, a.atEpoch_m[2] / 1e3,
      a.growth_m_day[0] / 1e3, a.growth_m_day[1] / 1e3, a.growth_m_day[2] / 1e3);
}

StateSource ElementSetSource(const std::string& text, const EphemerisArguments& arguments) {
  const std::string& file = arguments.file;
  const std::vector<ElementSet> sets = ParseElementSets(text, file);
  const ElementSet elements = SelectElementSet(sets, arguments.satellite, file);
  StateSource source;
  source.header = {{"satellite", elements.name},
                   {"catalogueNumber", elements.catalogue_number},
                   {"epoch", FormatUtcInstant(elements.epoch)},
                   {"frame", "Earth-fixed (m, m/s)"},
                   {"conversion",
                    "SGP4/SDP4 in TEME, to Earth-fixed by the sidereal time of 1982 and polar "
                    "motion"},
                   {"error", ElementSetErrorText(elements)}};
  source.objectName = elements.name.empty() ? elements.catalogue : elements.name;
  source.objectId = elements.international_designator;
  auto ephemeris = std::make_shared<SatelliteEphemeris>(MakeSatelliteEphemeris(elements));
  auto cache = std::make_shared<ResonanceCache>();
  const OrientationAt orientation = MakeOrientationAt(arguments);
  source.at = [ephemeris, cache, orientation](const UtcInstant& t) {
    return EarthFixedStateAt(*ephemeris, t, orientation(t), cache.get());
  };
  return source;
}

// How the segment's states become Earth-fixed, in a line.
std::string Conversion(const OemSegment& segment) {
  std::string frame;
  switch (segment.frame) {
    case ReferenceFrame::kItrf:
      frame = "ITRF: Earth-fixed as given";
      break;
    case ReferenceFrame::kTeme:
      frame = "TEME to Earth-fixed by the sidereal time of 1982 and polar motion";
      break;
    default:
      frame = std::string(ReferenceFrameName(segment.frame)) +
              " to Earth-fixed by ERFA (IAU 2006/2000A, UT1 - UTC and polar motion)";
  }
  if (segment.timeScale != TimeScale::kUtc)
    frame +=
        std::string(", ") + TimeScaleName(segment.timeScale) + " to UTC by ERFA's leap seconds";
  return frame;
}

StateSource OemSource(const std::string& text, const EphemerisArguments& arguments) {
  auto file = std::make_shared<OemFile>(ParseOemText(text, arguments.file));
  const OemSegment& first = file->segments.front();
  if (!arguments.satellite.empty() && arguments.satellite != first.objectName &&
      arguments.satellite != first.objectId)
    throw InputError(arguments.file + ": holds " + first.objectName + " (" + first.objectId +
                     "), not \"" + arguments.satellite + "\"");
  StateSource source;
  source.header = {{"satellite", first.objectName},
                   {"objectId", first.objectId},
                   {"source", "orbit ephemeris message"},
                   {"frame", "Earth-fixed (m, m/s)"},
                   {"conversion", Conversion(first)},
                   {"error", first.covariances.empty() ? "none given (no covariance)"
                                                       : "the file's covariance"}};
  source.objectName = first.objectName;
  source.objectId = first.objectId;
  const std::string name = arguments.file;
  const OrientationAt orientation = MakeOrientationAt(arguments);
  auto cache = std::make_shared<CelestialCache>();
  source.at = [file, name, orientation, cache](const UtcInstant& t) {
    const OemPoint point = OemStateAt(*file, name, t, orientation(t), cache.get());
    return EphemerisPoint{point.state, point.warning};
  };
  return source;
}

StateSource StationSource(const std::string& text, const EphemerisArguments& arguments) {
  const nlohmann::json document = ParseJsonText(text, arguments.file);
  const ObjectView root{document, "", arguments.file};
  if (!document.is_object() || !Has(root, "geostationary"))
    throw InputError(arguments.file +
                     ": expected an element-set file, an orbit ephemeris message, or station "
                     "data {\"geostationary\": {...}}");
  RejectUnknownFields(root, {"geostationary"});
  const GeostationaryStation station = ReadGeostationaryRecord(Object(root, "geostationary"));
  double sigma[3];
  GeostationaryAccuracy(0.0, sigma);
  StateSource source;
  source.header = {{"satellite", station.name},
                   {"epoch", FormatUtcInstant(station.epoch)},
                   {"source", "geostationary station data"},
                   {"frame", "Earth-fixed (m, m/s)"},
                   {"conversion",
                    "linear model of near-geostationary motion, sidereal time of "
                    "1982, polar motion"},
                   {"error", Format("station-data model: %.0f m radial, %.0f m along-track, %.0f "
                                    "m cross-track at the epoch, growing with time",
                                    sigma[0], sigma[1], sigma[2])}};
  source.objectName = station.name;
  source.objectId = station.name;
  const OrientationAt orientation = MakeOrientationAt(arguments);
  source.at = [station, orientation](const UtcInstant& t) {
    return EphemerisPoint{GeostationaryStateAt(station, t, orientation(t)), ""};
  };
  return source;
}

StateSource MakeSource(const std::string& text, const EphemerisArguments& arguments) {
  if (LooksLikeOem(text) || LooksLikeOemXml(text)) return OemSource(text, arguments);
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first != std::string::npos && text[first] == '{') return StationSource(text, arguments);
  return ElementSetSource(text, arguments);
}

// Collects text and hands it to standard output a piece at a time.
struct ChunkedOutput {
  std::string text;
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
  for (char c : text) {
    out += c;
    if (c == '\n') out += "    ";
  }
}

// The header of the JSON output up to the opening of "states".
std::string JsonHeader(const nlohmann::ordered_json& header) {
  nlohmann::ordered_json out = header;
  out["states"] = nlohmann::ordered_json::array({0});
  const std::string text = out.dump(2);
  return text.substr(0, text.rfind('[') + 1) + "\n";
}

std::string OemHeader(const StateSource& source, const Series& series) {
  const std::time_t now = std::time(nullptr);
  char created[32];
  std::strftime(created, sizeof created, "%Y-%m-%dT%H:%M:%S", std::gmtime(&now));
  const auto epoch = [](const UtcInstant& t) {
    std::string text = FormatUtcInstant(t);
    text.pop_back();  // no zone: TIME_SYSTEM says it
    return text;
  };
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
  std::string first_warning;
  size_t warned = 0;
  const auto prefixed = [&](const InputError& e) {
    const std::string what = e.what();
    const bool named = what.rfind(file + ":", 0) == 0 ||
                       (!arguments.finals.empty() && what.rfind(arguments.finals + ":", 0) == 0);
    return InputError(named ? what : file + ": " + what);
  };
  try {
    const StateSource checking = MakeSource(text, arguments);
    for (long k = 0; k < series.count; ++k) {
      const EphemerisPoint point = checking.at(series.At(k));
      if (!point.warning.empty() && warned++ == 0) first_warning = point.warning;
    }
  } catch (const InputError& e) {
    throw prefixed(e);
  }
  if (warned > 0)
    std::cerr << "tuka: warning: " << TerminalText(first_warning)
              << (warned > 1 ? Format(" (and %zu later instants)", warned - 1) : "") << "\n";
  const StateSource source = MakeSource(text, arguments);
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
  ephemeris->add_option("--step", arguments->step_s, "Seconds between the instants")
      ->needs(to)
      ->type_name("SECONDS")
      ->check(PositiveNumberUpTo(1e9, "s"));
  ephemeris->add_option("--satellite", arguments->satellite,
                        "Name or catalogue number (needed when the file holds several)");
  CLI::Option* json = ephemeris->add_flag("--json", arguments->json, "Print JSON instead of CSV");
  ephemeris
      ->add_flag("--oem", arguments->oem,
                 "Print an orbit ephemeris message (KVN; ITRF, UTC, km) instead of CSV")
      ->excludes(json);
  CLI::Option* dut1 =
      ephemeris->add_option("--dut1", arguments->orientation.dut1_s, "UT1 - UTC, seconds")
          ->check(NumberFrom(-1.0, 1.0, "s"));
  CLI::Option* xp =
      ephemeris->add_option("--xp", arguments->orientation.xp_arcsec, "Polar motion x, arcseconds")
          ->check(NumberFrom(-2.0, 2.0, "arcseconds"));
  CLI::Option* yp =
      ephemeris->add_option("--yp", arguments->orientation.yp_arcsec, "Polar motion y, arcseconds")
          ->check(NumberFrom(-2.0, 2.0, "arcseconds"));
  ephemeris
      ->add_option("--finals", arguments->finals,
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
  return {ephemeris, [arguments, series] { return RunEphemerisCommand(*arguments, *series); }};
}

}  // namespace tuka_tool

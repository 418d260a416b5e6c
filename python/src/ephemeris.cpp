// Satellite states over an array of instants: from any file `tuka ephemeris`
// reads, through the same source and with the same messages, and from any
// satellite record of a scenario file, as a scenario resolves it.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "bindings.h"
#include "geodetic_conversion.h"
#include "io/format_text.h"
#include "io/input_error.h"
#include "io/read_text_file.h"
#include "io/utc_instant.h"
#include "orbits/satellite_ephemeris.h"
#include "scenario/ephemeris_source.h"
#include "scenario/satellite_elements.h"

namespace py = pybind11;

namespace tuka_python {
namespace {

// The instants as ISO 8601 texts or, when `since` is given, as seconds after
// it (the tool's --at, --to and --step series: since + k * step).
std::vector<tuka_tool::UtcInstant> Instants(const std::vector<std::string>& texts,
                                            const std::string& since,
                                            const std::vector<double>& seconds) {
  std::vector<tuka_tool::UtcInstant> instants;
  if (!since.empty()) {
    const auto from = tuka_tool::ParseUtcInstant(since);
    if (!from) {
      throw std::invalid_argument("since: \"" + since +
                                  "\" is not an ISO 8601 time with a zone, e.g. "
                                  "2026-12-22T10:15:30Z");
    }
    for (std::size_t i = 0; i < seconds.size(); ++i) {
      if (!std::isfinite(seconds[i])) {
        throw std::invalid_argument("instants[" + std::to_string(i) + "]: not a finite number");
      }
      instants.push_back(tuka_tool::AddSeconds(*from, seconds[i]));
    }
    return instants;
  }
  instants.reserve(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const auto t = tuka_tool::ParseUtcInstant(texts[i]);
    if (!t) {
      throw std::invalid_argument("instants[" + std::to_string(i) + "]: \"" + texts[i] +
                                  "\" is not an ISO 8601 time with a zone, e.g. "
                                  "2026-12-22T10:15:30Z");
    }
    instants.push_back(*t);
  }
  return instants;
}

tuka_tool::EarthOrientation Orientation(double dut1_s, double xp_arcsec, double yp_arcsec) {
  if (!(dut1_s >= -1.0 && dut1_s <= 1.0)) throw std::invalid_argument("dut1: within +-1 s");
  if (!(xp_arcsec >= -2.0 && xp_arcsec <= 2.0) || !(yp_arcsec >= -2.0 && yp_arcsec <= 2.0)) {
    throw std::invalid_argument("xp, yp: within +-2 arcseconds");
  }
  return {dut1_s, xp_arcsec, yp_arcsec};
}

py::array_t<double> StateArray(const std::vector<tuka_tool::EarthFixedState>& states) {
  py::array_t<double> out({static_cast<py::ssize_t>(states.size()), py::ssize_t{6}});
  double* row = out.mutable_data();
  for (const tuka_tool::EarthFixedState& s : states) {
    std::memcpy(row, s.r_m, sizeof s.r_m);
    std::memcpy(row + 3, s.v_m_s, sizeof s.v_m_s);
    row += 6;
  }
  return out;
}

// What `tuka ephemeris --json` gives for the file: its header fields (as
// JSON text) and "states" (K, 6) x y z vx vy vz in m and m/s, "subSatellite"
// (K, 3) lon lat (degrees) and height (m), "times", "warning" (the first,
// with the count of later ones; empty when none).
py::dict FileStates(const std::string& path, const std::string& satellite,
                    const std::vector<std::string>& instant_texts, const std::string& since,
                    const std::vector<double>& seconds, double dut1_s, double xp_arcsec,
                    double yp_arcsec, const std::string& finals) {
  const std::vector<tuka_tool::UtcInstant> instants = Instants(instant_texts, since, seconds);
  const tuka_tool::EphemerisRequest request{path, satellite,
                                            Orientation(dut1_s, xp_arcsec, yp_arcsec), finals};
  std::vector<tuka_tool::EarthFixedState> states;
  std::vector<GeoPoint> below;
  std::string first_warning;
  std::size_t warned = 0;
  std::string header;
  {
    py::gil_scoped_release released;
    const tuka_tool::EphemerisSource source =
        tuka_tool::ReadEphemerisSource(tuka_tool::ReadTextFile(path), request);
    header = source.header.dump();
    states.reserve(instants.size());
    below.reserve(instants.size());
    for (const tuka_tool::UtcInstant& t : instants) {
      const tuka_tool::EphemerisPoint point = source.at(t);
      if (!point.warning.empty() && warned++ == 0) first_warning = point.warning;
      const tuka_tool::EarthFixedState& s = point.state;
      states.push_back(s);
      below.push_back(tuka::EcefToGeodetic({s.r_m[0], s.r_m[1], s.r_m[2]}));
    }
  }
  py::array_t<double> points({static_cast<py::ssize_t>(below.size()), py::ssize_t{3}});
  if (!below.empty()) std::memcpy(points.mutable_data(), below.data(), below.size() * 24);
  py::dict out;
  out["header"] = header;
  std::vector<std::string> times;
  for (const tuka_tool::UtcInstant& t : instants) times.push_back(tuka_tool::FormatUtcInstant(t));
  out["times"] = times;
  out["states"] = StateArray(states);
  out["subSatellite"] = points;
  out["warning"] =
      first_warning.empty()
          ? std::string()
          : first_warning + (warned > 1 ? tuka_tool::Format(" (and %zu later instants)", warned - 1)
                                        : std::string());
  return out;
}

// A satellite record as a scenario gives it ({"tle": [...]} or {"tleFile",
// "satellite"}, its own "at" ignored) at each instant; `source` names the
// file that relative paths and messages refer to, `field` the record.
py::tuple RecordStates(const std::string& record_json, const std::string& source,
                       const std::string& field, const std::vector<std::string>& instant_texts,
                       const std::string& since, const std::vector<double>& seconds, double dut1_s,
                       double xp_arcsec, double yp_arcsec) {
  const tuka_tool::EarthOrientation orientation = Orientation(dut1_s, xp_arcsec, yp_arcsec);
  std::vector<std::string> ats;
  for (const tuka_tool::UtcInstant& t : Instants(instant_texts, since, seconds)) {
    ats.push_back(tuka_tool::FormatUtcInstant(t, 9));
  }
  nlohmann::json record = nlohmann::json::parse(record_json);
  if (!record.is_object() || !tuka_tool::GivesElements(record)) {
    throw tuka_tool::InputError(
        source + ": field \"" + field +
        "\": give a source (\"tle\", \"tleFile\", \"oemFile\", \"frame\" or \"geostationary\")");
  }
  if (record.contains("frame")) {
    // A state vector holds at its own instant: converting it at another
    // would give a state the satellite never had.
    const std::string own = record.value("at", std::string());
    const auto at = tuka_tool::ParseUtcInstant(own.empty() ? (ats.empty() ? "" : ats[0]) : own);
    for (const std::string& text : ats) {
      if (!at || tuka_tool::SecondsBetween(*at, *tuka_tool::ParseUtcInstant(text)) != 0.0) {
        throw tuka_tool::InputError(source + ": field \"" + field +
                                    "\": a state vector holds at its own instant only; give "
                                    "an ephemeris message (\"oemFile\") for a series");
      }
    }
  }
  record.erase("at");
  record.erase("state");
  std::vector<tuka_tool::EarthFixedState> states;
  std::vector<std::string> warnings;
  {
    py::gil_scoped_release released;
    for (const std::string& at : ats) {
      const tuka_tool::ElementsContext context{source, field, at, orientation};
      tuka_tool::SatelliteElements origin;
      tuka_tool::StateError error;
      const SatState s = tuka_tool::StateFromElements(record, context, origin, warnings, error);
      states.push_back({{s.x, s.y, s.z}, {s.vx, s.vy, s.vz}});
    }
  }
  return py::make_tuple(StateArray(states), warnings);
}

}  // namespace

void AddEphemeris(py::module_& module) {
  using py::arg;
  module.def("file_states", &FileStates, arg("path"), arg("satellite"), arg("instants"),
             arg("since"), arg("seconds"), arg("dut1"), arg("xp"), arg("yp"), arg("finals"));
  module.def("record_states", &RecordStates, arg("record"), arg("source"), arg("field"),
             arg("instants"), arg("since"), arg("seconds"), arg("dut1"), arg("xp"), arg("yp"));
}

}  // namespace tuka_python

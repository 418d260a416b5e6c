/*
 * Computes an Earth-fixed state vector from a satellite record given by a TLE, an orbit ephemeris
 * message, a state in a named frame or station-keeping figures. StateFromElements picks the branch
 * by the keys present; each branch refuses foreign keys, reads its source and the instant, and
 * turns the result Earth-fixed with the orientation at that instant. What the record said goes
 * into `origin`, so that the scenario can be written back. A "state" stored beside the elements is
 * checked last and, if close enough, returned in place of the computed one.
 */
#include "scenario/satellite_elements.h"

#include <cmath>
#include <filesystem>
#include <initializer_list>

#include "io/input_error.h"
#include "io/read_text_file.h"
#include "orbits/element_set_error.h"
#include "orbits/geostationary_station.h"
#include "orbits/inertial_to_earth_fixed.h"
#include "orbits/oem_ephemeris.h"
#include "orbits/oem_xml.h"
#include "orbits/satellite_ephemeris.h"
#include "orbits/tle_file.h"
#include "scenario/geostationary_record.h"

namespace tuka_tool {
namespace {

using nlohmann::json;

// Carries the context to the helpers so that errors read alike. It holds a reference, so the
// context must outlive it. An empty key blames the whole record, "sat1", and any other key gives a
// path such as "sat1.tle".
struct Field {
  const ElementsContext& context;
  [[noreturn]] void Fail(const std::string& key, const std::string& what) const {
    throw InputError(context.source + ": field \"" + context.field + (key.empty() ? "" : ".") +
                     key + "\": " + what);
  }
};

// The Earth orientation at the record's instant: the file's values, or its
// IERS series at that instant.
EarthOrientation OrientationAt(const Field& field, const UtcInstant& at) {
  if (field.context.finals == nullptr) return field.context.orientation;
  try {
    return EarthOrientationAt(*field.context.finals, at);
  } catch (const InputError& e) {
    throw InputError(field.context.source + ": field \"earthOrientation.finals\": " + e.what());
  }
}

// The key must be present, since at() would otherwise throw the library's exception instead of an
// InputError. Callers test for it first or reach this only in the branch that the key selected.
std::string Text(const Field& field, const json& record, const char* key) {
  const json& value = record.at(key);
  if (!value.is_string()) field.Fail(key, "expected a string");
  return value.get<std::string>();
}

void RejectUnknown(const Field& field, const json& record) {
  for (const auto& item : record.items()) {
    const std::string& key = item.key();
    if (key != "tle" && key != "tleFile" && key != "satellite" && key != "at" && key != "state")
      field.Fail(key, "unknown field of a satellite given by elements");
  }
  if (record.contains("tle") && record.contains("tleFile"))
    field.Fail("tle", "give \"tle\" or \"tleFile\", not both");
  // Inline lines hold a single set, so there is nothing to select from.
  if (record.contains("satellite") && !record.contains("tleFile"))
    field.Fail("satellite", "selects a satellite of a \"tleFile\"");
}

// The elements: the record's own lines, or the selected set of its file.
ElementSet ReadElements(const Field& field, const json& record, SatelliteElements& origin) {
  const std::string& source = field.context.source;
  if (record.contains("tle")) {
    const json& lines = record.at("tle");
    if (!lines.is_array() || lines.size() < 2 || lines.size() > 3)
      field.Fail("tle", "expected the two lines of an element set (or a name and two lines)");
    std::string text;
    for (const json& line : lines) {
      if (!line.is_string()) field.Fail("tle", "expected strings, one per line");
      // The lines are kept as given in `origin`, and joined with line ends so that the parser for
      // whole files can read them.
      origin.tle.push_back(line.get<std::string>());
      text += origin.tle.back() + "\n";
    }
    const std::vector<ElementSet> sets =
        ParseElementSets(text, source + ": field \"" + field.context.field + ".tle\" line");
    if (sets.size() != 1) field.Fail("tle", "expected one element set");
    return sets.front();
  }
  origin.tleFile = Text(field, record, "tleFile");
  if (record.contains("satellite")) origin.satellite = Text(field, record, "satellite");
  const std::filesystem::path file =
      std::filesystem::path(source).parent_path() / std::filesystem::path(origin.tleFile);
  const std::string path = file.lexically_normal().string();
  origin.tleFileOpened = path;
  // The file's own message (file, line, field) after the scenario's field.
  try {
    const std::vector<ElementSet> sets = ParseElementSets(ReadTextFile(path), path);
    // `origin.satellite` stays as the caller passed it when the record names none.
    return SelectElementSet(sets, origin.satellite, path);
  } catch (const InputError& e) {
    field.Fail("tleFile", e.what());
  }
}

UtcInstant ReadInstant(const Field& field, const json& record, SatelliteElements& origin) {
  std::string text = field.context.common_at;
  // The record's own instant wins over the scenario's common one. Only its own goes into `origin`,
  // so a common instant is not recorded as if the satellite had given it.
  if (record.contains("at")) text = origin.at = Text(field, record, "at");
  if (text.empty()) field.Fail("at", "missing (the instant of the state, ISO 8601 UTC)");
  const std::optional<UtcInstant> instant = ParseUtcInstant(text);
  if (!instant)
    field.Fail(record.contains("at") ? "at" : "",
               "\"" + text + "\" is not an ISO 8601 time with a zone, e.g. 2026-12-22T10:15:30Z");
  return *instant;
}

// A state written next to the elements by `simulate` must still be theirs,
// to within the ephemeris noise it was written with; it is then the state.
SatState WrittenState(const Field& field, const json& record, const SatState& state) {
  // Without a written state the computed one is the answer.
  if (!record.contains("state")) return state;
  const json& written = record.at("state");
  const char* keys[] = {"x", "y", "z", "vx", "vy", "vz"};
  const double values[] = {state.x, state.y, state.z, state.vx, state.vy, state.vz};
  for (int k = 0; k < 6; ++k) {
    // Tested for each key before its value is used, so the reads further down cannot fail.
    if (!written.is_object() || !written.contains(keys[k]) || !written.at(keys[k]).is_number())
      field.Fail("state", "expected the state vector x, y, z, vx, vy, vz");
    const double tolerance =
        k < 3 ? field.context.position_tolerance_m : field.context.velocity_tolerance_m_s;
    // Compared component by component, not by distance. The negated form also refuses a difference
    // that is not a number.
    if (!(std::fabs(written.at(keys[k]).get<double>() - values[k]) <= tolerance))
      field.Fail(std::string("state.") + keys[k],
                 "differs from the state of the elements at the instant: remove \"state\" or "
                 "the elements");
  }
  const auto at = [&](const char* key) { return written.at(key).get<double>(); };
  // Returns the written numbers, not the computed ones, so that noise added to them survives. With
  // a tolerance of 1000 m, a computed x of 42164000 and a written 42164350 give 42164350.
  return {at("x"), at("y"), at("z"), at("vx"), at("vy"), at("vz")};
}

void RejectOthers(const Field& field, const json& record, std::initializer_list<const char*> known,
                  const char* kind) {
  for (const auto& item : record.items()) {
    bool found = false;
    for (const char* k : known) found = found || item.key() == k;
    if (!found)
      field.Fail(item.key(), std::string("unknown field of a satellite given by ") + kind);
  }
}

// The path of a file named by the record, relative to the scenario file.
std::string Beside(const Field& field, const std::string& name) {
  // An absolute name replaces the folder, and "cases/../tle/a.txt" is shortened to "tle/a.txt"
  // without touching the disk.
  const std::filesystem::path file =
      std::filesystem::path(field.context.source).parent_path() / std::filesystem::path(name);
  return file.lexically_normal().string();
}

// {"oemFile": "...", "at": "..."}: the message's state at the instant.
SatState StateFromOem(const Field& field, const json& record, SatelliteElements& origin,
                      std::vector<std::string>& warnings, StateError& error) {
  RejectOthers(field, record, {"oemFile", "at", "state"}, "an orbit ephemeris message");
  origin.oemFile = Text(field, record, "oemFile");
  origin.oemFileOpened = Beside(field, origin.oemFile);
  // Outside the try block, so that a bad instant is reported under "at" and not as a fault of the
  // message file.
  const UtcInstant at = ReadInstant(field, record, origin);
  OemPoint point;
  try {
    const OemFile file = ParseOemText(ReadTextFile(origin.oemFileOpened), origin.oemFileOpened);
    point = OemStateAt(file, origin.oemFileOpened, at, OrientationAt(field, at));
  } catch (const InputError& e) {
    field.Fail("oemFile", e.what());
  }
  if (!point.warning.empty()) warnings.push_back(point.warning);
  error = point.error;
  const EarthFixedState& s = point.state;
  return {s.r_m[0], s.r_m[1], s.r_m[2], s.v_m_s[0], s.v_m_s[1], s.v_m_s[2]};
}

// {"frame": "GCRF", "x": ..., "vz": ..., "at": "..."}: a state vector of an
// inertial (or Earth-fixed) frame, turned Earth-fixed at its instant.
SatState StateFromFrame(const Field& field, const json& record, SatelliteElements& origin,
                        std::vector<std::string>& warnings) {
  RejectOthers(field, record, {"frame", "x", "y", "z", "vx", "vy", "vz", "at", "state"},
               "a state vector in a frame");
  const std::string name = Text(field, record, "frame");
  const std::optional<ReferenceFrame> frame = ParseReferenceFrame(name);
  if (!frame) field.Fail("frame", "\"" + name + "\": expected EME2000 (J2000), GCRF, TEME or ITRF");
  const UtcInstant at = ReadInstant(field, record, origin);
  double r[3], v[3];
  const char* keys[] = {"x", "y", "z", "vx", "vy", "vz"};
  for (int k = 0; k < 6; ++k) {
    if (!record.contains(keys[k]) || !record.at(keys[k]).is_number())
      field.Fail(keys[k], "expected a number (m, m/s)");
    (k < 3 ? r : v)[k % 3] = record.at(keys[k]).get<double>();
  }
  bool beyond_table = false;
  const EarthFixedState s = ToEarthFixed(r, v, *frame, at, OrientationAt(field, at), beyond_table);
  // Only a warning, since the state is still computed.
  if (beyond_table)
    warnings.push_back(field.context.source + ": field \"" + field.context.field +
                       ".at\": past the end of validity of the leap-second table (ERFA eraDat): " +
                       "TAI - UTC may lack a leap second announced since");
  return {s.r_m[0], s.r_m[1], s.r_m[2], s.v_m_s[0], s.v_m_s[1], s.v_m_s[2]};
}

// {"geostationary": {...}, "at": "..."}: station-keeping figures.
SatState StateFromStation(const Field& field, const json& record, SatelliteElements& origin,
                          StateError& error) {
  RejectOthers(field, record, {"geostationary", "at", "state"}, "station data");
  // Built by hand so that errors inside the nested object carry the full path, such as
  // "sat1.geostationary.longitude".
  const ObjectView view{record, field.context.field + ".", field.context.source};
  const GeostationaryStation station = ReadGeostationaryRecord(Object(view, "geostationary"));
  // Not the same as the record's "epoch", which dates the figures; this is the instant the state
  // is wanted for.
  const UtcInstant at = ReadInstant(field, record, origin);
  const EarthFixedState s = GeostationaryStateAt(station, at, OrientationAt(field, at));
  error = GeostationaryError(station, at, s);
  return {s.r_m[0], s.r_m[1], s.r_m[2], s.v_m_s[0], s.v_m_s[1], s.v_m_s[2]};
}

}  // namespace

// Looks at the presence of keys only. A plain x to vz vector gives false; adding "frame" to it
// gives true and sends it through StateFromFrame.
bool GivesElements(const json& record) {
  return record.is_object() &&
         (record.contains("tle") || record.contains("tleFile") || record.contains("oemFile") ||
          record.contains("frame") || record.contains("geostationary"));
}

SatState StateFromElements(const json& record, const ElementsContext& context,
                           SatelliteElements& origin, std::vector<std::string>& warnings,
                           StateError& error) {
  const Field field{context};
  // Cleared first, because not every branch sets it and the caller reads it afterwards.
  error = StateError{};
  // TLE keys take precedence, but kinds cannot be mixed: "tle" beside "frame" goes to
  // RejectUnknown, which refuses "frame", and "oemFile" beside "frame" is refused by RejectOthers.
  if (!record.contains("tle") && !record.contains("tleFile")) {
    // Kept as written, so that the file can be written back.
    json written = record;
    // The state is derived from the rest, so it is left out of the kept record.
    written.erase("state");
    origin.record = written.dump();
    SatState state;
    if (record.contains("oemFile")) {
      state = StateFromOem(field, record, origin, warnings, error);
    } else if (record.contains("frame")) {
      state = StateFromFrame(field, record, origin, warnings);
    } else {
      state = StateFromStation(field, record, origin, error);
    }
    return WrittenState(field, record, state);
  }
  RejectUnknown(field, record);
  const ElementSet elements = ReadElements(field, record, origin);
  const UtcInstant at = ReadInstant(field, record, origin);
  EphemerisPoint point;
  try {
    point = EarthFixedStateAt(MakeSatelliteEphemeris(elements), at, OrientationAt(field, at));
  } catch (const InputError& e) {
    // A failure to compute the state belongs to no single key, so the error names the satellite
    // itself.
    field.Fail("", e.what());
  }
  if (!point.warning.empty())
    warnings.push_back(context.source + ": field \"" + context.field + "\": " + point.warning);
  const EarthFixedState& s = point.state;
  // Worked out from the computed state, before WrittenState may put the written one in its place.
  error = ElementSetError(elements, at, s);
  const SatState state{s.r_m[0], s.r_m[1], s.r_m[2], s.v_m_s[0], s.v_m_s[1], s.v_m_s[2]};
  return WrittenState(field, record, state);
}

// Makes the file names in the scenario relative to the folder of `new_file`, so that it can be
// saved elsewhere. It starts from the paths that were opened, as the names themselves are relative
// to the old file. Relative opened paths count from the working directory, which must be the same
// as when the scenario was read.
void RebaseTleFiles(Scenario& scenario, const std::string& new_file) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path parent = fs::path(new_file).parent_path();
  // A bare file name has no parent path, so its folder is the working directory.
  const fs::path folder = parent.empty() ? fs::current_path(error) : fs::absolute(parent, error);
  const auto rebased = [&](const std::string& path) {
    const fs::path opened = fs::absolute(path, error);
    // From "/work/out", the file "/work/in/a.tle" becomes "../in/a.tle". The result is empty when
    // no relative path exists, as between two Windows drives, and the absolute path is then used.
    const fs::path relative = opened.lexically_relative(folder);
    return (relative.empty() ? opened : relative).generic_string();
  };
  for (auto& [field, elements] : scenario.satelliteElements) {
    // Empty for satellites with inline lines or another source, which have no TLE file name to
    // change.
    if (!elements.tleFileOpened.empty()) elements.tleFile = rebased(elements.tleFileOpened);
    if (!elements.oemFileOpened.empty()) elements.oemFile = rebased(elements.oemFileOpened);
  }
  if (!scenario.finalsFileOpened.empty()) scenario.finalsFile = rebased(scenario.finalsFileOpened);
}

}  // namespace tuka_tool

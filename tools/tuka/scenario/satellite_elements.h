// Satellite records of a scenario that give orbital elements and an instant:
// {"tle": ["1 ...", "2 ..."], "at": "..."} or {"tleFile": "sats.tle",
// "satellite": "NAME or NUMBER", "at": "..."}, resolved to an Earth-fixed
// state by SGP4; and the other sources, each with its "at": {"oemFile":
// "sat.oem"} (an orbit ephemeris message), {"frame": "GCRF", "x": ...,
// "vz": ...} (a state vector in EME2000/J2000, GCRF, TEME or ITRF, m and
// m/s) and {"geostationary": {...}} (station data,
// scenario/geostationary_record.h).
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "DLL_TUKA.h"
#include "orbits/iers_finals.h"
#include "scenario/scenario.h"

namespace tuka_tool {

// Whether a satellite record gives elements or another source ("tle",
// "tleFile", "oemFile", "frame" or "geostationary").
bool GivesElements(const nlohmann::json& record);

// Where the record's elements and instant come from, for one satellite.
struct ElementsContext {
  const std::string& source;     // the scenario file, for messages and relative paths
  const std::string& field;      // "sat1", "s0", ...
  const std::string& common_at;  // the file's own "at", or empty
  const EarthOrientation& orientation;
  // When given, the orientation at each record's instant instead.
  const EarthOrientationTable* finals = nullptr;
  // How far a written "state" may lie from the elements' own: 1 mm and
  // 1e-6 m/s, widened by the ephemeris noise with which `simulate` wrote it.
  double position_tolerance_m = 1e-3;
  double velocity_tolerance_m_s = 1e-6;
};

// Given a record that gives elements, returns the satellite's Earth-fixed
// state at the record's instant (or the common one), fills `origin` with the
// record as written, `error` with the error its source implies (the
// element-set model, orbits/element_set_error.h, whose source is the element
// set, shared by every record that uses it; an ephemeris message's
// covariance; the station-data model; zero for a bare state vector) and
// appends any warning (far from the epoch, past the leap-second table). A "state"
// in the record, as `simulate` writes it (with its ephemeris noise, if any),
// is the state returned, once it agrees with the elements' own.
// Throws InputError naming the scenario file and the field: a malformed
// record, a TLE line or file in error (file, line and field), no instant,
// a propagation that fails (naming the satellite and the time).
SatState StateFromElements(const nlohmann::json& record, const ElementsContext& context,
                           SatelliteElements& origin, std::vector<std::string>& warnings,
                           StateError& error);

// Makes the "tleFile" paths of `scenario` relative to the folder of
// `new_file` (the current folder when empty), for writing the scenario
// elsewhere than it was read from.
void RebaseTleFiles(Scenario& scenario, const std::string& new_file);

}  // namespace tuka_tool

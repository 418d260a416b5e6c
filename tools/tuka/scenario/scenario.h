// A scenario as the tool reads it from a file: one of the two measurement
// set-ups, the measured differences, and optionally the true emitter and the
// noise with which `simulate` forms measurements.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "DLL_TUKA.h"
#include "orbits/state_error.h"
#include "orbits/teme_to_earth_fixed.h"
#include "scenario/frequency_plan.h"

namespace tuka_tool {

// Two satellites, calibrated by a reference station.
struct TwoSatelliteMeasurements {
  // How reports name the set-up, its name in JSON, the fix export it takes,
  // how many satellite states it holds, and whether a reference station
  // calibrates it.
  static constexpr const char* DESCRIPTION = "two satellites";
  static constexpr const char* JSON_NAME = "twoSatellites";
  static constexpr const char* FIX_EXPORT = "TwoStar_DTFO_DW";
  static constexpr int SATELLITES = 2;
  static constexpr bool HAS_STATION = true;
  // The satellite states, by their fields' names in the file.
  static constexpr const char* SATELLITE_NAMES[SATELLITES] = {"sat1", "sat2"};

  SatState sat1{};
  SatState sat2{};
  GeoPoint refStation{};
  double freqTarget = 0.0;  // Hz
  double freqRef = 0.0;     // Hz
  double tdoaTarget = 0.0;  // s
  double tdoaRef = 0.0;     // s
  double fdoaTarget = 0.0;  // Hz
  double fdoaRef = 0.0;     // Hz
};

// One satellite at three epochs.
struct OneSatelliteMeasurements {
  static constexpr const char* DESCRIPTION = "one satellite, three epochs";
  static constexpr const char* JSON_NAME = "oneSatellite";
  static constexpr const char* FIX_EXPORT = "SingleStar_DFO_DW";
  static constexpr int SATELLITES = 3;
  static constexpr bool HAS_STATION = false;
  static constexpr const char* SATELLITE_NAMES[SATELLITES] = {"s0", "s1", "s2"};

  SatState s0{};
  SatState s1{};
  SatState s2{};
  double freq = 0.0;    // Hz
  double fdoa01 = 0.0;  // Hz
  double fdoa02 = 0.0;  // Hz
};

// Standard deviations of the Gaussian noise of the measurements and of the
// satellite states, and the seed of its generator. `simulate` and
// `montecarlo` draw from it; the predicted error ellipses follow from it.
struct NoiseSettings {
  double tdoa = 0.0;  // s, the emitter's time difference
  double fdoa = 0.0;  // Hz, the emitter's frequency difference (fdoa01, fdoa02)
  std::uint64_t seed = 0;
  double tdoaRef = 0.0;   // s, the station's time difference
  double fdoaRef = 0.0;   // Hz, the station's frequency difference
  double position = 0.0;  // m, each component of each satellite (epoch) position
  double velocity = 0.0;  // m/s, each component of each satellite (epoch) velocity
};

// The measurement set-up: one of the two, each with its own fields.
using Setup = std::variant<TwoSatelliteMeasurements, OneSatelliteMeasurements>;

// A satellite given by its orbital elements and an instant instead of an
// Earth-fixed state vector; kept as written so that the file can be written
// back.
struct SatelliteElements {
  std::vector<std::string> tle;  // "tle": the lines, a name line first or not
  std::string tleFile;           // "tleFile", relative to the scenario file
  std::string tleFileOpened;     // the path it was read from
  std::string satellite;         // "satellite": name or catalogue number in tleFile
  std::string at;                // "at" of the record; empty when the file's own was used
  // A satellite given otherwise (an ephemeris message, a state vector in a
  // frame, station data): the record as written, as JSON text; its
  // "oemFile" as written and the path it was read from.
  std::string record;
  std::string oemFile;
  std::string oemFileOpened;
};

struct Scenario {
  std::string name;
  Setup setup;
  bool hasTargetMeasurements = false;     // tdoaTarget/fdoaTarget or fdoa01/fdoa02
  bool hasReferenceMeasurements = false;  // tdoaRef and fdoaRef
  std::optional<GeoPoint> truth;
  std::optional<NoiseSettings> noise;
  // Satellites from elements, by field ("sat1", "s0", ...), their common
  // instant ("at" of the file, two satellites) and the Earth orientation
  // they were turned with.
  std::map<std::string, SatelliteElements> satelliteElements;
  std::string at;
  std::optional<EarthOrientation> earthOrientation;
  // Or an IERS finals2000A file ("earthOrientation": {"finals": ...}), as
  // written and as opened, which gave each satellite its orientation.
  std::string finalsFile;
  std::string finalsFileOpened;
  // The error of each satellite state that its source implies ("sat1", "s0",
  // ...), beside the noise settings' own; absent: none known.
  std::map<std::string, StateError> stateErrors;
  std::vector<std::string> warnings;  // e.g. elements far from their epoch
  FrequencyPlan frequencyPlan;        // "frequencyPlan", by satellite; empty: none given
};

// The set-up's DESCRIPTION, JSON_NAME, FIX_EXPORT and HAS_STATION.
inline std::string SetupDescription(const Setup& setup) {
  return std::visit([](const auto& m) { return std::string(m.DESCRIPTION); }, setup);
}
inline const char* SetupJsonName(const Setup& setup) {
  return std::visit([](const auto& m) { return m.JSON_NAME; }, setup);
}
inline const char* FixExportName(const Setup& setup) {
  return std::visit([](const auto& m) { return m.FIX_EXPORT; }, setup);
}
inline bool HasStation(const Setup& setup) {
  return std::visit([](const auto& m) { return m.HAS_STATION; }, setup);
}

// The reference station of a set-up that has one, or null.
inline const GeoPoint* StationOf(const Setup& setup) {
  const auto* two = std::get_if<TwoSatelliteMeasurements>(&setup);
  return two != nullptr ? &two->refStation : nullptr;
}

}  // namespace tuka_tool

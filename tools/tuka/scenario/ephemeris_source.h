// A file of satellite states as `tuka ephemeris` and the Python package read
// it: element sets (SGP4/SDP4), an orbit ephemeris message (KVN or XML) or
// geostationary station data {"geostationary": {...}}, each giving the
// Earth-fixed state at any instant it covers.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "io/utc_instant.h"
#include "orbits/satellite_ephemeris.h"
#include "orbits/teme_to_earth_fixed.h"

namespace tuka_tool {

struct EphemerisRequest {
  std::string file;       // for messages
  std::string satellite;  // name or catalogue number; empty: the file's only one
  EarthOrientation orientation;
  std::string finals;  // an IERS finals2000A file, used instead of `orientation`
};

struct EphemerisSource {
  // How the source is named, how its states become Earth-fixed and with
  // what error: "satellite", then "catalogueNumber", "epoch", "objectId",
  // "source", "frame", "conversion", "error" as the source has them.
  nlohmann::ordered_json header;
  std::string objectName, objectId;
  // The state at an instant; throws InputError naming the file (outside an
  // ephemeris message's segments, a propagation that fails, outside the
  // finals' days).
  std::function<EphemerisPoint(const UtcInstant&)> at;
};

// Given the file's text, returns its source (the kind told by the text).
// Throws InputError naming the file: a malformed file, a satellite the
// file does not hold or several without one named, a bad finals file.
EphemerisSource ReadEphemerisSource(const std::string& text, const EphemerisRequest& request);

}  // namespace tuka_tool

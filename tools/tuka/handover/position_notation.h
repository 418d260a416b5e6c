// A position written the ways an analyst hands it over: decimal degrees,
// degrees-minutes-seconds and MGRS (with its UTM or UPS zone), by
// GeographicLib, so that any GIS or GeoConvert reads the same place.
#pragma once

#include <string>

namespace tuka_tool {

struct PositionNotation {
  std::string decimal;  // "22.000000 104.123457" (latitude, longitude; 6 decimals, ~0.1 m)
  std::string dms;      // "22d00'00.00\"N 104d07'24.44\"E" (0.01", ~0.3 m)
  std::string mgrs;     // "48QVK0951933086" (1 m, truncated as MGRS is)
  std::string utm;      // "48n 409520 2433086" (zone, hemisphere, easting, northing, m)
};

// The notations of (lat, lon) in degrees, as GeoConvert prints them with
// -p 1 (decimal and DMS) and -p 0 (MGRS, UTM/UPS), except that a decimal
// coordinate that rounds to zero has no sign (the DMS hemisphere letter
// still says on which side it lies). Latitudes beyond +-90 are the caller's
// fault (std::invalid_argument).
PositionNotation PositionNotations(double lat_deg, double lon_deg);

}  // namespace tuka_tool

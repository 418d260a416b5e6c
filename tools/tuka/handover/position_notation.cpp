#include "handover/position_notation.h"

#include <GeographicLib/DMS.hpp>
#include <GeographicLib/MGRS.hpp>
#include <GeographicLib/UTMUPS.hpp>
#include <cmath>
#include <stdexcept>

#include "io/format_text.h"
#include "io/readable_number.h"

namespace tuka_tool {

PositionNotation PositionNotations(double lat_deg, double lon_deg) {
  if (!(std::fabs(lat_deg) <= 90.0) || !std::isfinite(lon_deg))
    throw std::invalid_argument("no position at latitude " + Format("%g", lat_deg));
  // Longitudes in [-180, 180), as GeoConvert writes them.
  double lon = std::remainder(lon_deg, 360.0);
  if (lon >= 180.0) lon -= 360.0;
  // The point itself, however near a meridian or zone edge: MGRS and the
  // hemisphere letters say on which side it lies.
  const double lat = lat_deg;
  using GeographicLib::DMS;
  PositionNotation out;
  out.decimal = SignedFixed(lat_deg, 6) + " " + SignedFixed(lon, 6);
  out.dms = DMS::Encode(lat, DMS::SECOND, 2, DMS::LATITUDE) + " " +
            DMS::Encode(lon, DMS::SECOND, 2, DMS::LONGITUDE);
  int zone = 0;
  bool north = false;
  double x = 0, y = 0;
  GeographicLib::UTMUPS::Forward(lat, lon, zone, north, x, y);
  GeographicLib::MGRS::Forward(zone, north, x, y, lat, 5, out.mgrs);
  // GeoConvert rounds the easting and northing to the metre.
  out.utm = GeographicLib::UTMUPS::EncodeZone(zone, north) +
            Format(" %.0f %.0f", std::round(x), std::round(y));
  return out;
}

}  // namespace tuka_tool

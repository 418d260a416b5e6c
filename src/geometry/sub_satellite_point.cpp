/*
 * Converts the satellite's position to geodetic form, ignoring its velocity.
 */
#include "geodetic_conversion.h"

namespace tuka {

GeoPoint SubSatellitePoint(const SatState& satellite) {
  return EcefToGeodetic(PositionOf(satellite));
}

}  // namespace tuka

/*
 * Prepares an element set once and then serves Earth-fixed states from it. Preparation throws if
 * the elements fail at their epoch, so the ephemeris it returns has passed a propagation to zero
 * minutes. Each request turns the time from the epoch into minutes, propagates, changes frame, and
 * checks the result before adding any warning about age.
 */
#include "orbits/satellite_ephemeris.h"

#include <cmath>
#include <cstdio>

#include "io/input_error.h"
#include "orbits/sgp4.h"

namespace tuka_tool {

SatelliteEphemeris MakeSatelliteEphemeris(const ElementSet& elements) {
  const Sgp4Init init = InitSgp4(elements);
  if (init.status != Sgp4Status::kOk)
    throw InputError(SatelliteLabel(elements) + " at its epoch " +
                     FormatUtcInstant(elements.epoch) + ": " + DescribeSgp4Status(init.status));
  return {elements, init.model};
}

EphemerisPoint EarthFixedStateAt(const SatelliteEphemeris& ephemeris, const UtcInstant& t,
                                 const EarthOrientation& orientation, ResonanceCache* cache) {
  const double minutes = SecondsBetween(ephemeris.elements.epoch, t) / 60.0;
  const TemeState teme = PropagateSgp4(ephemeris.model, minutes, cache);
  // The satellite and the instant are named only when there is something
  // to say: building the text costs more than the propagation.
  const auto where = [&] {
    return SatelliteLabel(ephemeris.elements) + " at " + FormatUtcInstant(t);
  };
  // Tested before the vectors are used: a failed state holds zeros, which would otherwise pass the
  // finiteness check as a position at the Earth's centre.
  if (teme.status != Sgp4Status::kOk)
    throw InputError(where() + ": " + DescribeSgp4Status(teme.status));
  EphemerisPoint point{TemeToEarthFixed(teme.r_km, teme.v_km_s, t, orientation), ""};
  for (int k = 0; k < 3; ++k)
    if (!std::isfinite(point.state.r_m[k]) || !std::isfinite(point.state.v_m_s[k]))
      throw InputError(where() + ": the propagation gave no finite state");
  // The distance counts on both sides of the epoch: 45000 minutes is 31.25 days and warns, while
  // exactly 30 days does not.
  const double days = std::fabs(minutes) / 1440.0;
  if (days > kElementSetValidity_days) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f days from the elements' epoch", days);
    point.warning = where() + ": " + text + " (" + FormatUtcInstant(ephemeris.elements.epoch) +
                    "): the state may be far off";
  }
  return point;
}

}  // namespace tuka_tool

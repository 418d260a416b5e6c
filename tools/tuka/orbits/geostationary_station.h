// A geostationary satellite given by the station-keeping figures operators
// publish: mean longitude and its drift, the inclination vector and the
// eccentricity vector at an epoch, propagated by the linear model of
// near-geostationary motion (Soop, Handbook of Geostationary Orbits, 1994).
#pragma once

#include <string>

#include "io/utc_instant.h"
#include "orbits/state_error.h"
#include "orbits/teme_to_earth_fixed.h"

namespace tuka_tool {

struct GeostationaryStation {
  std::string name;
  UtcInstant epoch;
  double longitude_deg = 0.0;      // mean longitude at the epoch, east
  double driftRate_deg_day = 0.0;  // of the mean longitude, east positive
  double inclination_deg = 0.0;    // of the orbit plane to the equator
  double ascendingNode_deg = 0.0;  // right ascension of the ascending node
  double eccentricityX = 0.0;      // e cos(node + argument of perigee)
  double eccentricityY = 0.0;      // e sin(node + argument of perigee)
};

// The Earth-fixed state at `t`: with s the right ascension of the mean
// satellite (sidereal time of UT1 plus the mean longitude),
//   r = a (1 - ex cos s - ey sin s),  a = a_sync (1 - 2 D / (3 w)),
//   longitude = mean longitude + 2 (ex sin s - ey cos s),
//   latitude = i (sin s cos node - cos s sin node),
// D the drift rate and w the Earth's rate; the velocity is the derivative of
// that position (a central difference over a second). Then polar motion.
EarthFixedState GeostationaryStateAt(const GeostationaryStation& station, const UtcInstant& t,
                                     const EarthOrientation& orientation);

// Deviations (radial, along-track, cross-track, m) of the model at `days`
// from the epoch: what it leaves out grows the error, the longitude's
// acceleration by the Earth's ellipticity of the equator (up to 0.002
// degree/day^2) along the track, the inclination's drift by the Moon and
// the Sun (up to 0.95 degree/year) across it, the eccentricity's by the
// solar pressure radially; see docs/orbits.md.
void GeostationaryAccuracy(double days, double (&sigma_m)[3]);

// The state's error at `t` (RadialAlongCrossError of GeostationaryAccuracy);
// one station record is one source, correlated over a day.
StateError GeostationaryError(const GeostationaryStation& station, const UtcInstant& t,
                              const EarthFixedState& state);

}  // namespace tuka_tool

// A satellite's Earth-fixed state at an instant from its element set: SGP4
// then TEME to Earth-fixed, with the propagator's failures as messages.
#pragma once

#include <string>

#include "orbits/element_set.h"
#include "orbits/sgp4_model.h"
#include "orbits/teme_to_earth_fixed.h"

namespace tuka_tool {

// Element sets are fits over a few days; beyond this distance from the epoch
// the state is computed but a warning says that it may be far off.
constexpr double kElementSetValidity_days = 30.0;

struct SatelliteEphemeris {
  ElementSet elements;
  Sgp4Model model;
};

// Given an element set, returns it ready to propagate; throws InputError
// "SATELLITE: ..." when the elements fail at epoch (eccentricity, mean
// motion, decay).
SatelliteEphemeris MakeSatelliteEphemeris(const ElementSet& elements);

struct EphemerisPoint {
  EarthFixedState state;
  std::string warning;  // empty, or why the state may be unreliable
};

// The Earth-fixed state at `t`; throws InputError "SATELLITE at TIME: ..."
// when the propagator fails there (nothing is ever NaN). `cache` (see
// ResonanceCache) speeds up a series of times of one satellite.
EphemerisPoint EarthFixedStateAt(const SatelliteEphemeris& ephemeris, const UtcInstant& t,
                                 const EarthOrientation& orientation,
                                 ResonanceCache* cache = nullptr);

}  // namespace tuka_tool

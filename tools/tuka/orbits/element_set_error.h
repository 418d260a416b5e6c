// The error of a state computed from a two-line element set, when nothing
// better is known: standard deviations in radial, along-track and
// cross-track by orbit class, growing with the time from the elements'
// epoch. The figures and their sources are in docs/orbits.md.
#pragma once

#include "orbits/element_set.h"
#include "orbits/state_error.h"
#include "orbits/teme_to_earth_fixed.h"

namespace tuka_tool {

enum class OrbitClass { kLow, kMedium, kGeostationary, kHighlyEccentric };

// Eccentricity 0.1 or more: highly eccentric; else a period below 225 min:
// low; 0.9 to 1.1 revolutions a day: geostationary; else medium.
OrbitClass ClassOfOrbit(const ElementSet& elements);

// "LEO", "MEO", "GEO", "HEO".
const char* OrbitClassName(OrbitClass orbit);

// One-sigma errors (radial, along-track, cross-track) at the epoch, and
// what each gains per day away from it, before or after.
struct ElementSetAccuracy {
  double atEpoch_m[3];
  double growth_m_day[3];
};
ElementSetAccuracy AccuracyOfClass(OrbitClass orbit);

// The error of `state` (Earth-fixed, at `at`) computed from `elements`: the
// position errors of its class and age, with the velocity errors they imply
// (RadialAlongCrossError). One element set is one source, correlated over
// one orbital period.
StateError ElementSetError(const ElementSet& elements, const UtcInstant& at,
                           const EarthFixedState& state);

}  // namespace tuka_tool

/*
 * Estimates the error of a state from the age and orbit class of its element set. The class picks
 * three deviations at epoch and their daily growth; scaled to the age, they go with the mean
 * motion to RadialAlongCrossError, whose result is then labelled with source, correlation time,
 * origin and instant.
 */
#include "orbits/element_set_error.h"

#include <cmath>
#include <string>

#include "orbits/orbital_state_error.h"

namespace tuka_tool {
namespace {

constexpr double kTwoPi = 6.283185307179586;

}  // namespace

OrbitClass ClassOfOrbit(const ElementSet& elements) {
  if (elements.eccentricity >= 0.1) return OrbitClass::kHighlyEccentric;
  if (1440.0 / elements.mean_motion_rev_day < 225.0) return OrbitClass::kLow;
  if (elements.mean_motion_rev_day >= 0.9 && elements.mean_motion_rev_day <= 1.1)
    return OrbitClass::kGeostationary;
  return OrbitClass::kMedium;
}

const char* OrbitClassName(OrbitClass orbit) {
  switch (orbit) {
    case OrbitClass::kLow:
      return "LEO";
    case OrbitClass::kMedium:
      return "MEO";
    case OrbitClass::kGeostationary:
      return "GEO";
    default:
      return "HEO";
  }
}

ElementSetAccuracy AccuracyOfClass(OrbitClass orbit) {
  switch (orbit) {
    case OrbitClass::kLow:
      return {{100.0, 500.0, 200.0}, {50.0, 500.0, 50.0}};
    case OrbitClass::kMedium:
      return {{300.0, 1500.0, 500.0}, {100.0, 1000.0, 100.0}};
    case OrbitClass::kGeostationary:
      return {{500.0, 2000.0, 1000.0}, {100.0, 1000.0, 200.0}};
    default:
      return {{1000.0, 5000.0, 1000.0}, {500.0, 3000.0, 300.0}};
  }
}

StateError ElementSetError(const ElementSet& elements, const UtcInstant& at,
                           const EarthFixedState& state) {
  const OrbitClass orbit = ClassOfOrbit(elements);
  const ElementSetAccuracy accuracy = AccuracyOfClass(orbit);
  // The age counts alike before and after the epoch. Two days away, a low orbit gets 100 + 2 * 50
  // = 200 m, 500 + 2 * 500 = 1500 m and 200 + 2 * 50 = 300 m.
  const double age_days = std::fabs(SecondsBetween(elements.epoch, at)) / 86400.0;
  double sigma[3];
  for (int k = 0; k < 3; ++k)
    sigma[k] = accuracy.atEpoch_m[k] + accuracy.growth_m_day[k] * age_days;
  const double n = elements.mean_motion_rev_day * kTwoPi / 86400.0;  // rad/s

  StateError error = RadialAlongCrossError(sigma, n, state);
  // The set, not the record: the same elements given inline or from a file
  // (with or without a name line) are one source.
  error.source = "element set " + std::to_string(elements.catalogue_number) + " of " +
                 FormatUtcInstant(elements.epoch);
  // One orbital period in seconds: 2 revolutions a day give 43200 s.
  error.correlationTime_s = kTwoPi / n;
  error.origin = std::string("element-set model (") + OrbitClassName(orbit) + ")";
  error.at = at;
  return error;
}

}  // namespace tuka_tool

/*
 * Holds a scenario's satellite states against geometric limits and throws an InputError naming the
 * file and the offending field at the first limit broken. RefuseDegenerateSetup picks the Check
 * overload for the kind of set-up, and that overload runs the public tests in order. The tests
 * return their reason as text, or nothing when the states pass, so they can also be used singly
 * without an exception.
 */
#include "fix/degenerate_setup.h"

#include <cmath>

#include "fix/visible_region.h"
#include "geodetic_conversion.h"
#include "io/format_text.h"
#include "io/input_error.h"
#include "measurement_models.h"
#include "vector3.h"

namespace tuka_tool {
namespace {

tuka::EcefPoint Position(const SatState& s) { return {s.x, s.y, s.z}; }
tuka::EcefPoint Velocity(const SatState& s) { return {s.vx, s.vy, s.vz}; }

[[noreturn]] void Refuse(const std::string& file, const std::string& field,
                         const std::string& why) {
  throw InputError(file + ": field \"" + field + "\": " + why);
}

// The unnamed Scenario parameter keeps both overloads callable with the same arguments from the
// visitor in RefuseDegenerateSetup. Refuse does not return, so the first reason found is the one
// reported.
void Check(const TwoSatelliteMeasurements& m, const Scenario&, const std::string& file) {
  if (const auto why = CoincidentSatellites(m.sat1, m.sat2)) Refuse(file, "sat2", *why);
  if (const auto why = NoCommonView(m.sat1, m.sat2)) Refuse(file, "sat2", *why);
  for (int k = 0; k < 2; ++k) {
    const char* name = TwoSatelliteMeasurements::SATELLITE_NAMES[k];
    if (const auto why = StationHidden(m.refStation, k == 0 ? m.sat1 : m.sat2, name)) {
      Refuse(file, "refStation", *why);
    }
  }
}

void Check(const OneSatelliteMeasurements& m, const Scenario& scenario, const std::string& file) {
  // Without a noise block sigma is 0, which leaves MIN_FREQUENCY_SWING_HZ as the only threshold in
  // EpochsTooClose.
  const double sigma = scenario.noise ? scenario.noise->fdoa : 0.0;
  const SatState* later[] = {&m.s1, &m.s2};
  const char* names[] = {"s1", "s2"};
  for (int k = 0; k < 2; ++k) {
    if (const auto why = EpochsTooClose(m.s0, *later[k], m.freq, sigma)) {
      Refuse(file, names[k], *why + " (epoch 0)");
    }
  }
  // Both lines start from epoch 0, so s1 and s2 may each be far enough from s0 and still be nearly
  // the same state, giving one line twice and no crossing.
  if (const auto why = EpochsTooClose(m.s1, m.s2, m.freq, sigma)) {
    Refuse(file, "s2", *why + " (epoch 1): the two lines are one");
  }
}

}  // namespace

std::optional<std::string> CoincidentSatellites(const SatState& a, const SatState& b) {
  const double apart = tuka::Norm(tuka::Difference(Position(a), Position(b)));
  if (apart >= MIN_SATELLITE_SEPARATION_M) return std::nullopt;
  return Format(
      "%.0f m from the other satellite, under the %.0f m at which two satellites can be "
      "told apart; check that the file gives two different satellites",
      apart, MIN_SATELLITE_SEPARATION_M);
}

double FrequencySwingBound(const SatState& a, const SatState& b, double freq_hz) {
  const double dr = tuka::Norm(tuka::Difference(Position(a), Position(b)));
  const double dv = tuka::Norm(tuka::Difference(Velocity(a), Velocity(b)));
  // The larger speed and, below, the smaller height keep the result an upper bound whichever state
  // is taken as the start.
  const double speed = std::fmax(tuka::Norm(Velocity(a)), tuka::Norm(Velocity(b)));
  const double height =
      std::fmin(tuka::EcefToGeodetic(Position(a)).height, tuka::EcefToGeodetic(Position(b)).height);
  // Example: f/c of 5 per metre, dv 8 m/s, speed 7500 m/s, dr 7500 m and height 500 km give 5 * (8
  // + 112.5), about 600 Hz. The floor of 1 m keeps a zero or negative height from dividing by zero
  // or turning the term negative.
  return freq_hz / tuka::LIGHT_SPEED * (dv + speed * dr / std::fmax(height, 1.0));
}

std::optional<std::string> EpochsTooClose(const SatState& a, const SatState& b, double freq_hz,
                                          double sigma_hz) {
  const double swing = FrequencySwingBound(a, b, freq_hz);
  // A sigma of 0.005 Hz asks for a swing of 0.05 Hz; one of 0.0005 Hz would ask for 0.005 Hz, so
  // the 0.01 Hz minimum holds instead. A swing equal to the threshold passes.
  const double least = std::fmax(MIN_FREQUENCY_SWING_HZ, 10.0 * sigma_hz);
  if (swing >= least) return std::nullopt;
  return Format(
      "too close to the other epoch: the frequency difference can change by at most "
      "%.3g Hz over the Earth, under the %.3g Hz it needs to carry information; give "
      "epochs further apart in time",
      swing, least);
}

std::optional<std::string> NoCommonView(const SatState& sat1, const SatState& sat2) {
  if (VisibleRegionBox({Position(sat1), Position(sat2)})) return std::nullopt;
  return std::string(
      "sees no point of the Earth in common with sat1 above the horizon: no emitter reaches both; "
      "check the satellites' states (Earth-fixed, metres and metres per second)");
}

std::optional<std::string> StationHidden(const GeoPoint& station, const SatState& sat,
                                         const char* name) {
  if (SeesAboveHorizon(Position(sat), station)) return std::nullopt;
  return std::string("below the horizon of ") + name +
         ": a station that a satellite cannot see cannot calibrate the pair";
}

void RefuseDegenerateSetup(const Scenario& scenario, const std::string& file) {
  // The generic lambda resolves Check by the type the variant holds, so a new kind of set-up does
  // not compile until it has an overload.
  std::visit([&](const auto& m) { Check(m, scenario, file); }, scenario.setup);
}

}  // namespace tuka_tool

/*
 * Maps an index onto the named state fields of whichever set-up the variant holds.
 */
#include "scenario/scenario_satellites.h"

namespace tuka_tool {

namespace {

const SatState& StateOf(const TwoSatelliteMeasurements& m, int k) {
  return k == 0 ? m.sat1 : m.sat2;
}

const SatState& StateOf(const OneSatelliteMeasurements& m, int k) {
  return k == 0 ? m.s0 : (k == 1 ? m.s1 : m.s2);
}

}  // namespace

int SatelliteCount(const Setup& setup) {
  return std::visit([](const auto& m) { return m.SATELLITES; }, setup);
}

const char* SatelliteName(const Setup& setup, int k) {
  return std::visit([k](const auto& m) { return m.SATELLITE_NAMES[k]; }, setup);
}

const SatState& SatelliteState(const Scenario& scenario, int k) {
  // The return type is spelled out because a deduced one would copy the state and leave a
  // reference to a temporary.
  return std::visit([k](const auto& m) -> const SatState& { return StateOf(m, k); },
                    scenario.setup);
}

SatState& SatelliteState(Scenario& scenario, int k) {
  // The cast to const picks the other overload; without it this would call itself.
  return const_cast<SatState&>(SatelliteState(static_cast<const Scenario&>(scenario), k));
}

}  // namespace tuka_tool

#include "scenario/scenario_satellites.h"

namespace tuka_tool {

int SatelliteCount(Setup setup) { return setup == Setup::TwoSatellites ? 2 : 3; }

const SatState& SatelliteState(const Scenario& scenario, int k) {
  if (scenario.setup == Setup::TwoSatellites) return k == 0 ? scenario.two.sat1 : scenario.two.sat2;
  return k == 0 ? scenario.one.s0 : (k == 1 ? scenario.one.s1 : scenario.one.s2);
}

SatState& SatelliteState(Scenario& scenario, int k) {
  return const_cast<SatState&>(SatelliteState(static_cast<const Scenario&>(scenario), k));
}

}  // namespace tuka_tool

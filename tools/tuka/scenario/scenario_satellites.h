// The satellite states of a scenario as one list: sat1 and sat2, or the
// satellite at epochs 0, 1 and 2. The ephemeris noise treats each alike.
#pragma once

#include "DLL_TUKA.h"
#include "scenario/scenario.h"

namespace tuka_tool {

// 2 for two satellites, 3 for one satellite at three epochs.
int SatelliteCount(const Setup& setup);

// The name of state k in the file: sat1, sat2 or s0, s1, s2.
const char* SatelliteName(const Setup& setup, int k);

// State k of the list, 0 <= k < SatelliteCount.
SatState& SatelliteState(Scenario& scenario, int k);
const SatState& SatelliteState(const Scenario& scenario, int k);

}  // namespace tuka_tool

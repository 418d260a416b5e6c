// One noisy draw of a scenario: Gaussian errors added to its measurements
// and, when the noise gives their deviations, to the satellite states that
// the fix is handed (its ephemerides).
#pragma once

#include "random/gaussian_noise.h"
#include "scenario/scenario.h"

namespace tuka_tool {

// Adds to `scenario`, in this order of draws from `draws`:
// - the emitter's measurements: tdoaTarget then fdoaTarget (deviations tdoa,
//   fdoa), or fdoa01 then fdoa02 (fdoa); always drawn;
// - when `station` is true, the station's tdoaRef then fdoaRef (tdoaRef,
//   fdoaRef);
// - each satellite state in the order of SatelliteState: x, y, z (position)
//   then vx, vy, vz (velocity), independent per satellite and epoch.
// - when `stateErrors` is true, the scenario's state errors (stateErrors):
//   one draw per source, its states correlated over the time between them.
// A deviation of 0 other than the emitter's draws nothing and changes
// nothing, so that older noise blocks give the numbers they always gave.
void PerturbScenario(Scenario& scenario, const NoiseSettings& noise, bool station,
                     GaussianNoise& draws, bool stateErrors = true);

}  // namespace tuka_tool

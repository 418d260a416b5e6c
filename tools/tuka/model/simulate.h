// The measurements that a scenario's true emitter would produce, from the
// library's forward model (forward_model.h), so that, without noise, the
// emitter solves the fix.
#pragma once

#include "scenario/scenario.h"

namespace tuka_tool {

// Fills the emitter's measurements of `scenario` from scenario.truth (which
// must be present) and returns the completed scenario:
// - two satellites: the station's measurements are kept when given, and
//   otherwise are the station's own model values, RangeDifference / c and
//   DopplerDifference at freqRef; the emitter's are then its model values
//   minus the station's, plus the station's measurements, which is what the
//   calibrated fix compares;
// - one satellite: fdoa01 and fdoa02 are DopplerDifference at the emitter.
// With scenario.noise, PerturbScenario adds Gaussian noise of the given
// standard deviations to the emitter's measurements, to the station's when
// they were modelled here, and to the satellite states written out.
Scenario Simulate(const Scenario& scenario);

}  // namespace tuka_tool

// The StateError of a state vector whose error the campaign file gives with
// it (one named ephemeris, shared by every state that names it).
#pragma once

#include "DLL_TUKA.h"
#include "campaign/campaign.h"
#include "orbits/state_error.h"

namespace tuka_tool {

// `given`'s deviations at Earth-fixed `state` (m, m/s) at instant `at`: by
// Earth-fixed components, or by the axes of the inertial motion with the
// velocity errors a near-circular orbit ties to them (plus `velocity` in
// every component); its source, kept apart from the sources the tool names
// however the file names it, and its correlation time.
StateError GivenEphemerisError(const GivenEphemeris& given, const SatState& state,
                               const UtcInstant& at);

}  // namespace tuka_tool

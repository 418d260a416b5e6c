// The forward model of a campaign: the measurements that its true emitter
// would produce in every set, with the set's deviations drawn as noise.
#pragma once

#include <cstdint>
#include <optional>

#include "campaign/campaign.h"

namespace tuka_tool {

// Fills every measured value from campaign.truth (which must be present):
// a station's reference values are its own model values, the emitter's are
// its model values minus the station's plus those, so that the calibrated
// difference is the emitter's; an epoch's Doppler value is freq times its
// range rate over c. With a seed (`seed`, or else campaign.noiseSeed) it
// then adds Gaussian noise: every measured value its sigma (the reference
// its sigmaRef), set by set in file order; then each distinct satellite
// state and station (ErrorSource) its deviations, in the order they first
// appear, so that a state that sets share stays shared. The noise is
// written into the states and stations the file gives, as an ephemeris
// that is off by it.
Campaign SimulateCampaign(const Campaign& campaign, std::optional<std::uint64_t> seed = {});

}  // namespace tuka_tool

// Measurement sets that no fusion can use, refused when a campaign is read:
// the tests of fix/degenerate_setup.h on each set.
#pragma once

#include <string>

#include "campaign/campaign.h"

namespace tuka_tool {

// Throws InputError "file: field "sets[2].sat2": ..." for the first set
// whose satellites coincide, whose station a satellite cannot see, or two
// of whose epochs are too close to tell apart.
void RefuseDegenerateSets(const Campaign& campaign, const std::string& file);

}  // namespace tuka_tool

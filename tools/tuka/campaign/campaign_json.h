// A Campaign as JSON text, in the file format that ParseCampaign reads.
#pragma once

#include <string>

#include "campaign/campaign.h"

namespace tuka_tool {

// Fields in the documented order; numbers printed so that they read back to
// the same doubles. Measured values are written where the campaign has them.
std::string CampaignJson(const Campaign& campaign);

}  // namespace tuka_tool

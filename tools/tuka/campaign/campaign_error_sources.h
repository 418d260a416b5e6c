// What a campaign's fused ellipse holds, named as a scenario's ellipse
// names its own (ErrorSources), for reports.
#pragma once

#include <string>
#include <vector>

#include "campaign/campaign.h"

namespace tuka_tool {

// "measurement"; "ephemeris: set deviations" and "station: set deviations"
// when a set gives them; "ephemeris: ORIGIN" for each kind of state error
// its satellites carry ("given", "element-set model (GEO)", ...). Each once,
// in the order met.
std::vector<std::string> CampaignErrorSources(const Campaign& campaign);

}  // namespace tuka_tool

// Every set's lines of position, for the maps of a campaign.
#pragma once

#include <vector>

#include "campaign/campaign.h"
#include "fix/trace_scenario_lines.h"

namespace tuka_tool {

// The lines of SetLineSources of every set, traced by the line exports in
// their own windows, each labelled with its set.
std::vector<TracedLine> TraceCampaignLines(const Campaign& campaign);

}  // namespace tuka_tool

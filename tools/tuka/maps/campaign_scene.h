// The map of a campaign: every set's lines, the stations, the fused fix with
// its 50 % and 95 % ellipses, the mirror and the truth.
#pragma once

#include <vector>

#include "campaign/campaign.h"
#include "campaign/fuse_campaign.h"
#include "fix/trace_scenario_lines.h"
#include "maps/map_scene.h"

namespace tuka_tool {

// `lines` as TraceCampaignLinesFor gives them; a marker for each reference
// emitter, whose sets' lines cross there.
MapScene BuildCampaignScene(const Campaign& campaign, const std::vector<TracedLine>& lines,
                            const CampaignFusion& fusion);

}  // namespace tuka_tool

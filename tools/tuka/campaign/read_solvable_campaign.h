// A campaign file's text read as every command that fixes or simulates reads
// it: parsed for its use, then refused when a set cannot be solved.
#pragma once

#include <string>

#include "campaign/parse_campaign.h"

namespace tuka_tool {

// Throws InputError naming `file`: the parser's faults, then a degenerate
// set (campaign/degenerate_sets.h). The warnings are the caller's to show.
Campaign ReadSolvableCampaign(const std::string& text, const std::string& file, CampaignUse use);

}  // namespace tuka_tool

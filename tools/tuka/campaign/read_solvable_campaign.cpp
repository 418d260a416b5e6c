/*
 * Solvability is judged only on a campaign that has already parsed and passed its field checks.
 */
#include "campaign/read_solvable_campaign.h"

#include "campaign/degenerate_sets.h"

namespace tuka_tool {

Campaign ReadSolvableCampaign(const std::string& text, const std::string& file, CampaignUse use) {
  Campaign campaign = ParseCampaign(text, file, use);
  RefuseDegenerateSets(campaign, file);
  return campaign;
}

}  // namespace tuka_tool

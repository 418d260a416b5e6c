/*
 * Chains reading, warning, height override and fusion into one call that returns both campaign and
 * result.
 */
#include "campaign/campaign_fix.h"

#include "campaign/read_solvable_campaign.h"

namespace tuka_tool {

CampaignFix FixCampaignText(
    const std::string& text, const std::string& file, const std::optional<double>& height_m,
    const FusionOptions& options,
    const std::function<void(const std::vector<std::string>& warnings)>& warn) {
  CampaignFix out;
  out.campaign = ReadSolvableCampaign(text, file, CampaignUse::Measured);
  warn(out.campaign.warnings);
  // Tests presence, not value, so a height of 0 also overrides; it must precede the fusion, which
  // reads it.
  if (height_m) out.campaign.height = *height_m;
  out.fusion = FuseCampaign(out.campaign, options, file);
  return out;
}

}  // namespace tuka_tool

// A campaign file's fix, as `tuka fix` and the Python package compute it:
// read for its measurements, refused when a set cannot be solved, its
// height overridden when asked, then fused.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "campaign/campaign.h"
#include "campaign/fuse_campaign.h"

namespace tuka_tool {

struct CampaignFix {
  Campaign campaign;  // as read, with the height used
  CampaignFusion fusion;
};

// Given the file's text (`file` names it in messages), returns the campaign
// and its fusion at height_m above the ellipsoid (the file's height when
// not given). `warn` gets the file's warnings once it is read, before the
// fusion, which may still fail. Throws InputError naming the file.
CampaignFix FixCampaignText(
    const std::string& text, const std::string& file, const std::optional<double>& height_m,
    const FusionOptions& options,
    const std::function<void(const std::vector<std::string>& warnings)>& warn);

}  // namespace tuka_tool

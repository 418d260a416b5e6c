// What `tuka fix` prints for a campaign: the fused fix, its ellipses and
// CEP, the chi-square, the mirror, and every measurement's residual.
#pragma once

#include <string>

#include "campaign/campaign.h"
#include "campaign/fuse_campaign.h"

namespace tuka_tool {

// A table: the campaign and its sets, the fused fix (and its distance to the
// truth when the file gives one), the 95 % and 50 % ellipses and CEP, the
// chi-square with its p-value, the mirror and its delta chi-square, the rows
// dropped, and one row per measurement with its residual (ns, Hz) and
// normalised residual, outliers beyond `threshold` marked.
std::string CampaignTable(const Campaign& campaign, const CampaignFusion& fusion, double threshold);

// The same as one JSON object (docs/tool.md lists its fields); "starts"
// holds the agreed candidates (with their support) and the misfit's minima
// (support null) that the fits began from.
std::string CampaignJsonReport(const Campaign& campaign, const CampaignFusion& fusion,
                               double threshold);

}  // namespace tuka_tool

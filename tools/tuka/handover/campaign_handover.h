// The report of a campaign's fused fix: what `tuka fix CAMPAIGN --json`
// says, in the notations and units an analyst hands over, with the sets,
// every measurement's sigma and residual, the chi-square, the outliers, the
// mirror and the map.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "campaign/campaign.h"
#include "campaign/fuse_campaign.h"
#include "fix/window_choice.h"
#include "handover/report_page.h"
#include "handover/report_parts.h"

namespace tuka_tool {

struct CampaignHandover {
  const Campaign& campaign;
  const CampaignFusion& fusion;
  // The record `tuka fix CAMPAIGN --json` prints for them.
  const nlohmann::ordered_json& record;
  std::string heightHow;
  WindowChoice window;  // where each set's lines are drawn
  std::string file;     // named in errors
};

ReportPage CampaignReportPage(const CampaignHandover& handover, const ReportProvenance& provenance);

}  // namespace tuka_tool

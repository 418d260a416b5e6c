// The frequency plan on the page: per satellite its uplink, downlink and
// translation, each as given or as the plan implies it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "handover/report_page.h"
#include "scenario/frequency_plan.h"

namespace tuka_tool {

// One row per satellite of each (set name, plan); the set column only when
// some set name is not empty. Figures "plan-SAT-uplink", "-downlink",
// "-translation" (SET-SAT for a set's). An implied figure says so.
ReportTable FrequencyPlanTable(const std::vector<std::pair<std::string, FrequencyPlan>>& plans);

}  // namespace tuka_tool

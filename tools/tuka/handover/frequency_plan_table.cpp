#include "handover/frequency_plan_table.h"

#include <algorithm>

#include "io/readable_number.h"

namespace tuka_tool {
namespace {

std::string Hz(const std::optional<double>& given, const std::optional<double>& planned) {
  if (given) return SignedFixed(*given, 3) + " Hz";
  if (planned) return SignedFixed(*planned, 3) + " Hz (implied)";
  return "not given";
}

}  // namespace

ReportTable FrequencyPlanTable(const std::vector<std::pair<std::string, FrequencyPlan>>& plans) {
  const bool sets =
      std::any_of(plans.begin(), plans.end(), [](const auto& p) { return !p.first.empty(); });
  ReportTable table{{"satellite", "uplink", "downlink", "translation (uplink - downlink)"}, {}};
  if (sets) table.header.insert(table.header.begin(), "set");
  for (const auto& [set, plan] : plans) {
    for (const auto& [satellite, t] : plan) {
      const std::string p = "plan-" + (set.empty() ? "" : set + "-") + satellite;
      ReportRow row{{satellite},
                    {Hz(t.uplink_hz, PlannedUplink(t)), p + "-uplink"},
                    {Hz(t.downlink_hz, PlannedDownlink(t)), p + "-downlink"},
                    {Hz(t.translation_hz, PlannedTranslation(t)), p + "-translation"}};
      if (sets) row.insert(row.begin(), {set});
      table.rows.push_back(row);
    }
  }
  return table;
}

}  // namespace tuka_tool

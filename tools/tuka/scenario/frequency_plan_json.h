// The "frequencyPlan" of scenario and campaign files, read and written.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "scenario/frequency_plan.h"
#include "scenario/json_fields.h"

namespace tuka_tool {

// `parent`'s "frequencyPlan" (empty when absent): {"sat1": {"uplink",
// "downlink", "translation"}, "sat2": ...} for two satellites, {"satellite":
// ...} for one (Hz). Its PlanWarnings against `uplinkCarriers` are added to
// `warnings`, each naming the file. Throws InputError for an unknown or
// mistyped field, or a carrier that is not positive.
FrequencyPlan ReadFrequencyPlan(const ObjectView& parent, bool twoSatellites,
                                const std::vector<std::pair<std::string, double>>& uplinkCarriers,
                                std::vector<std::string>& warnings);

// The plan as the files give it, the fields it has only.
nlohmann::ordered_json FrequencyPlanJson(const FrequencyPlan& plan);

}  // namespace tuka_tool

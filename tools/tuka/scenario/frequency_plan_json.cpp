/*
 * Turns the "frequencyPlan" object of a file into TransponderPlan entries keyed by satellite name,
 * and writes such a plan back as ordered JSON. The reader uses the shared field checks, so a bad
 * field throws, while whatever PlanWarnings finds is only collected. A field absent on reading
 * stays unset, and the writer leaves it out again.
 */
#include "scenario/frequency_plan_json.h"

namespace tuka_tool {

FrequencyPlan ReadFrequencyPlan(const ObjectView& parent, bool twoSatellites,
                                const std::vector<std::pair<std::string, double>>& uplinkCarriers,
                                std::vector<std::string>& warnings) {
  FrequencyPlan out;
  if (!Has(parent, "frequencyPlan")) return out;
  const ObjectView view = Object(parent, "frequencyPlan");
  const std::vector<const char*> satellites = twoSatellites
                                                  ? std::vector<const char*>{"sat1", "sat2"}
                                                  : std::vector<const char*>{"satellite"};
  if (twoSatellites) {
    RejectUnknownFields(view, {"sat1", "sat2"});
  } else {
    RejectUnknownFields(view, {"satellite"});
  }
  for (const char* satellite : satellites) {
    if (!Has(view, satellite)) continue;
    const ObjectView entry = Object(view, satellite);
    RejectUnknownFields(entry, {"uplink", "downlink", "translation"});
    TransponderPlan plan;
    if (Has(entry, "uplink")) plan.uplink_hz = Carrier(entry, "uplink");
    if (Has(entry, "downlink")) plan.downlink_hz = Carrier(entry, "downlink");
    // Read as a plain Number: unlike the two carriers, a translation may be zero or negative.
    if (Has(entry, "translation")) plan.translation_hz = Number(entry, "translation");
    // Object ends the prefix with a dot; cutting it turns "frequencyPlan.sat1." into
    // "frequencyPlan.sat1" for the message.
    for (const std::string& w :
         PlanWarnings(entry.prefix.substr(0, entry.prefix.size() - 1), plan, uplinkCarriers)) {
      warnings.push_back(parent.source + ": " + w);
    }
    out[satellite] = plan;
  }
  return out;
}

nlohmann::ordered_json FrequencyPlanJson(const FrequencyPlan& plan) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const auto& [satellite, p] : plan) {
    nlohmann::ordered_json entry = nlohmann::ordered_json::object();
    if (p.uplink_hz) entry["uplink"] = *p.uplink_hz;
    if (p.downlink_hz) entry["downlink"] = *p.downlink_hz;
    if (p.translation_hz) entry["translation"] = *p.translation_hz;
    out[satellite] = entry;
  }
  return out;
}

}  // namespace tuka_tool

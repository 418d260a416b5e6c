/*
 * Fills in the missing one of a transponder's three figures from the other two, and warns where
 * the plan contradicts itself or a carrier looks like the downlink. Given figures win over derived
 * ones, so a contradictory plan is still compared by the values as entered.
 */
#include "scenario/frequency_plan.h"

#include <cmath>

#include "io/format_text.h"

namespace tuka_tool {

std::optional<double> PlannedUplink(const TransponderPlan& plan) {
  if (plan.uplink_hz) return plan.uplink_hz;
  // A downlink of 12.5 GHz with a translation of 1.5 GHz gives 14.0 GHz; with only one of them
  // there is no answer.
  if (plan.downlink_hz && plan.translation_hz) return *plan.downlink_hz + *plan.translation_hz;
  return std::nullopt;
}

std::optional<double> PlannedDownlink(const TransponderPlan& plan) {
  if (plan.downlink_hz) return plan.downlink_hz;
  if (plan.uplink_hz && plan.translation_hz) return *plan.uplink_hz - *plan.translation_hz;
  return std::nullopt;
}

std::optional<double> PlannedTranslation(const TransponderPlan& plan) {
  if (plan.translation_hz) return plan.translation_hz;
  if (plan.uplink_hz && plan.downlink_hz) return *plan.uplink_hz - *plan.downlink_hz;
  return std::nullopt;
}

std::vector<std::string> PlanWarnings(
    const std::string& prefix, const TransponderPlan& plan,
    const std::vector<std::pair<std::string, double>>& uplinkCarriers) {
  std::vector<std::string> warnings;
  if (plan.uplink_hz && plan.downlink_hz && plan.translation_hz) {
    const double off = *plan.uplink_hz - *plan.translation_hz - *plan.downlink_hz;
    // For 14.0 up, 1.5 translation and 12.25 GHz down, off is +250 MHz and a warning follows. The
    // negated test also reports a NaN.
    if (!(std::fabs(off) <= PLAN_TOLERANCE_HZ)) {
      warnings.push_back(Format("%s: uplink - translation = %.6f GHz, not the downlink %.6f GHz "
                                "(%+.3f MHz): check ",
                                prefix.c_str(), (*plan.uplink_hz - *plan.translation_hz) / 1e9,
                                *plan.downlink_hz / 1e9, off / 1e6) +
                         prefix + ".uplink, .downlink and .translation");
    }
  }
  const std::optional<double> down = PlannedDownlink(plan);
  const std::optional<double> up = PlannedUplink(plan);
  // Without a downlink, given or derived, there is nothing to hold the carriers against.
  if (!down) return warnings;
  for (const auto& [name, carrier] : uplinkCarriers) {
    // With 14.0 up and 12.5 down, the divide is 13.25 GHz: 13.0 is reported, 13.5 is not, and a
    // tie is not either. With only the downlink known, 12.1 GHz is reported, being 0.4 GHz away.
    const bool atDownlink = up ? std::fabs(carrier - *down) < std::fabs(carrier - *up)
                               : std::fabs(carrier - *down) <= TRANSPONDER_HALF_BAND_HZ;
    if (!atDownlink) continue;
    warnings.push_back(Format("%s %.6f GHz lies at the downlink that %s gives (%.6f GHz)",
                              name.c_str(), carrier / 1e9, prefix.c_str(), *down / 1e9) +
                       (up ? Format(", not at its uplink (%.6f GHz)", *up / 1e9) : std::string()) +
                       ": " + name +
                       " is an uplink carrier, the frequency sent up to the satellite "
                       "(docs/conventions.md, the frequency plan)");
  }
  return warnings;
}

}  // namespace tuka_tool

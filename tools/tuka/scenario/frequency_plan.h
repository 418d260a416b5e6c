// The frequency plan of a scenario's satellites: which carrier goes up,
// which comes down, and the transponder's translation between them. The
// fix's model takes the uplink carriers (freqTarget, freqRef, freq): the
// Doppler of the emitter-to-satellite leg. The plan lets the tool tell a
// downlink carrier entered for the uplink. docs/conventions.md explains it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tuka_tool {

// One satellite's transponder: centres of the band it receives and the
// band it sends, and uplink minus downlink (negative for a transponder
// that translates upwards). Each optional.
struct TransponderPlan {
  std::optional<double> uplink_hz;
  std::optional<double> downlink_hz;
  std::optional<double> translation_hz;
};

// By satellite: "sat1" and "sat2", or "satellite" for one satellite.
using FrequencyPlan = std::map<std::string, TransponderPlan>;

// How far uplink - translation may lie from the downlink: wider than any
// oscillator's error (1 ppm, 14 kHz at 14 GHz), narrower than any channel
// step of a transponder plan (tens of MHz).
inline constexpr double PLAN_TOLERANCE_HZ = 1.0e6;

// The half-width of a transponder band when the plan gives one end only:
// 500 MHz, as wide as the C and Ku bands' allocations (6 and 14 GHz up).
inline constexpr double TRANSPONDER_HALF_BAND_HZ = 5.0e8;

// The uplink centre the plan implies: the uplink, else downlink + translation.
std::optional<double> PlannedUplink(const TransponderPlan& plan);
// The downlink centre: the downlink, else uplink - translation.
std::optional<double> PlannedDownlink(const TransponderPlan& plan);

// The translation the plan gives or implies (uplink - downlink), if any.
std::optional<double> PlannedTranslation(const TransponderPlan& plan);

// One line for each inconsistency, naming the fields (`prefix` is the
// plan's path, "frequencyPlan.sat1"): uplink - translation != downlink
// beyond PLAN_TOLERANCE_HZ; and for each uplink carrier (name, Hz) given,
// one that lies at the downlink: nearer the planned downlink than the
// planned uplink, or within TRANSPONDER_HALF_BAND_HZ of the downlink when
// no uplink is known.
std::vector<std::string> PlanWarnings(
    const std::string& prefix, const TransponderPlan& plan,
    const std::vector<std::pair<std::string, double>>& uplinkCarriers);

}  // namespace tuka_tool

// What a predicted error holds, for reports: the measurement noise always,
// and each kind of ephemeris error the scenario carries.
#pragma once

#include <string>
#include <vector>

#include "scenario/scenario.h"

namespace tuka_tool {

// "measurement", then "ephemeris: noise deviations" when `noise` gives
// position or velocity deviations, then "ephemeris: ORIGIN" for each
// distinct origin of the scenario's non-zero state errors, in field order.
std::vector<std::string> ErrorSources(const Scenario& scenario, const NoiseSettings& noise);

}  // namespace tuka_tool

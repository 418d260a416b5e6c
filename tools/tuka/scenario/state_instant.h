// The instant a scenario's satellite state holds for: the instant its
// recordings must carry.
#pragma once

#include <optional>

#include "io/utc_instant.h"
#include "scenario/scenario.h"

namespace tuka_tool {

// State k (SatelliteState order): its elements record's own "at", else the
// file's "at"; nothing when the state was given as a vector with neither.
std::optional<UtcInstant> StateInstant(const Scenario& scenario, int k);

}  // namespace tuka_tool

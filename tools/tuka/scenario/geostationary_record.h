// A geostationary satellite's station-keeping figures as files give them:
// {"epoch": "2026-12-22T00:00:00Z", "longitude": 19.2, "driftRate": 0.0,
//  "inclination": 0.05, "ascendingNode": 85.0, "eccentricityX": 2e-4,
//  "eccentricityY": -1e-4, "name": "..."} (degrees, degrees a day).
#pragma once

#include "orbits/geostationary_station.h"
#include "scenario/json_fields.h"

namespace tuka_tool {

// Given the object, returns the figures; "epoch" and "longitude" are
// required, the rest default to 0. Throws InputError naming the field: an
// unknown or mistyped field, an epoch without a zone, a longitude beyond
// +-180, an inclination beyond 0..15 degrees or an eccentricity of 0.1 or
// more (not a geostationary orbit), a drift beyond 10 degrees a day.
GeostationaryStation ReadGeostationaryRecord(const ObjectView& view);

}  // namespace tuka_tool

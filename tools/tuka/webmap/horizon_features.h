// The horizons of a scenario's satellites on the HTML map.
#pragma once

#include "maps/lon_lat.h"
#include "scenario/scenario.h"
#include "webmap/web_map.h"

namespace tuka_tool {

// The horizon of a satellite at `position` (m, Earth-fixed) as one line with
// continuous longitudes, its first point repeated at its end: a closed ring
// about the point below the satellite, or, when the satellite sees a pole,
// a line one turn long (its last point a turn from its first). Empty when
// the satellite has no horizon (inside the Earth, or not finite).
Polyline HorizonLine(const SatState& satellite);

// One "horizon" feature per satellite state of the scenario (sat1 and
// sat2, or the epochs s0, s1 and s2), in the layer "horizons".
void AddHorizonFeatures(const Scenario& scenario, WebMap& map);

}  // namespace tuka_tool

// The figures of a candidate fix for its popup on the HTML map.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>

#include "DLL_TUKA.h"
#include "error/predicted_error.h"

namespace tuka_tool {

// [label, text] rows: longitude, latitude (degrees, 6 decimals), height (m)
// and, when `truth` is given, the distance to it; when `error` is given, the
// 95 % and 50 % ellipses' semi-axes, the major axis's direction (degrees
// from north toward east), CEP50 and CEP95. Distances in m below 1 km,
// otherwise in km. A non-finite error leaves its rows out.
nlohmann::ordered_json CandidateFigures(const GeoPoint& candidate,
                                        const std::optional<GeoPoint>& truth,
                                        const PredictedError* error);

// The position rows alone, for the other markers.
nlohmann::ordered_json PositionFigures(const GeoPoint& point);

}  // namespace tuka_tool

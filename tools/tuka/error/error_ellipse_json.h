// A predicted error as JSON, the same in every file the tool writes.
#pragma once

#include <nlohmann/json.hpp>

#include "error/predicted_error.h"

namespace tuka_tool {

// {"a95Km", "b95Km", "a50Km", "b50Km", "orientationDeg", "cep50Km",
//  "cep95Km", "rmsKm"}: the semi-axes of the 95 % and 50 % ellipses, the
// major axis's direction in degrees from north toward east, CEP50, CEP95
// and the RMS error; "errorSources", what the error holds (ErrorSources);
// "firstOrderHolds" and "bendSigma", whether the ellipse can be trusted
// (error/ellipse_linearity.h); the last three when `sources` is known.
nlohmann::ordered_json ErrorEllipseJson(const PredictedError& error);

}  // namespace tuka_tool

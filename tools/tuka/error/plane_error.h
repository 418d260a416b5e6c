// The error figures of a position whose east-north covariance is known.
#pragma once

#include "error/predicted_error.h"

namespace tuka_tool {

// `plane` with its one-sigma ellipse, CEP50, CEP95 and rms; `ecef` is left
// zero (a caller that has it sets it).
PredictedError ErrorOfPlane(const EastNorthCovariance& plane);

}  // namespace tuka_tool

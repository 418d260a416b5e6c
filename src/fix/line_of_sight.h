// The geometry of one satellite seen from an estimate of the emitter, as the
// refinements' gradients need it.
#pragma once

#include "DLL_TUKA.h"
#include "earth_model.h"

namespace tuka {

struct LineOfSight {
  EcefPoint unit;  // (estimate - satellite) / range
  double range;    // |estimate - satellite|, m
};

// r = estimate - satellite position, range = |r| (summed z, y, x), unit =
// (1 / range) * r.
LineOfSight LineOfSightFrom(const SatState& satellite, const EcefPoint& estimate);

// The gradient, with respect to the estimate, of velocity . unit:
// (1 / range) * (velocity - (velocity . unit) * unit).
EcefPoint LineOfSightRateGradient(const LineOfSight& sight, const EcefPoint& velocity);

}  // namespace tuka

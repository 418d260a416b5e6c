// The bound by which the sign kernels' estimate of a Doppler residual (one
// satellite at two epochs, or two satellites calibrated by a reference) may
// differ from the residual ResidualAt computes.
#pragma once

#include <cmath>

#include "grid_row.h"
#include "measurement_models.h"

namespace tuka {

// 4 (E + 2^-47) (T + |referenceTerm| + |measured|) hertz, for a sign kernel
// whose inverse norms are within a relative E (SIGN_ESTIMATE_ERROR) of
// 1 / |u|, where T = |f| / c (|vA| + |vB|) bounds both Doppler terms; 0
// where the sign kernels may not be used: the time difference, or inputs
// outside f / c <= 2^100, |vA|, |vB| <= 2^60 and a bound in
// [2^-800, infinity).
//
// Proof, for one point: both forms build x, y, z and u = a - x, v = b - x
// with the same operations; let g be the exact real residual at those u, v,
// let e = 2^-53 and S = T + |referenceTerm| + |measured|. Each dot product of
// the estimate is within 3e |vA| |u|, so with inverse norms within E its
// Doppler difference is within T (E + 12e) of the exact one. ResidualAt's
// unit vectors are within 6e per component, its dot products within 9e |vA|,
// and its product, quotient and difference add e each: within 13e T. Both
// forms then subtract the same referenceTerm (0 for one satellite, where the
// subtraction is exact) and measured, each rounding within e of a result of
// magnitude below (1 + 2^-13) S: so the estimate is within T (E + 12e) +
// 3e S of g, and ResidualAt within 13e T + 3e S. Inside the ranges above
// (squared norms in [2^-100, 2^100], checked per lane) nothing overflows,
// and an underflow costs at most 2^-1075 scaled by at most 2^160, far below
// 2^-800. So the two differ by less than (E + 31e) S < (E + 2^-47) S, a
// quarter of the bound, which covers the bound's own roundings: where the
// estimate exceeds the bound in magnitude, the computed residual has its
// strict sign and is not 0.
inline double SignCertaintyBound(const GridRowResidual& r, double estimateError) {
  if (r.kind == GridRowResidual::TimeDifference || !(estimateError > 0.0)) {
    return 0.0;
  }
  const double speedA =
      std::sqrt(r.velocityA[0] * r.velocityA[0] + r.velocityA[1] * r.velocityA[1] +
                r.velocityA[2] * r.velocityA[2]);
  const double speedB =
      std::sqrt(r.velocityB[0] * r.velocityB[0] + r.velocityB[1] * r.velocityB[1] +
                r.velocityB[2] * r.velocityB[2]);
  const double fOverC = std::fabs(r.f) / LIGHT_SPEED;
  if (!(fOverC <= 0x1p100) || !(speedA <= 0x1p60) || !(speedB <= 0x1p60)) {
    return 0.0;
  }
  const double bound =
      4.0 * (estimateError + 0x1p-47) *
      (fOverC * (speedA + speedB) + std::fabs(r.referenceTerm) + std::fabs(r.measured));
  if (!(bound >= 0x1p-800) || !(bound < HUGE_VAL)) {
    return 0.0;
  }
  return bound;
}

}  // namespace tuka

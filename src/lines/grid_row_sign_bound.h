// The bound by which the sign kernels' estimate of a single-satellite
// Doppler residual may differ from the residual ResidualAt computes.
#pragma once

#include <cmath>

#include "grid_row.h"
#include "measurement_models.h"

namespace tuka {

// 2^-16 (T + |measured|) hertz, where T = |f| / c (|vA| + |vB|) bounds both
// Doppler terms; 0 where the sign kernels may not be used: another kind of
// residual, or inputs outside f / c <= 2^100, |vA|, |vB| <= 2^60 and a bound
// in [2^-800, infinity).
//
// Proof, for one point: both forms build x, y, z and u = a - x, v = b - x
// with the same operations; let g be the exact real residual at those u, v,
// and e = 2^-53. An inverse norm estimate is within 2^-19.3 + 2e of
// 1 / |u| (InverseNormEstimate, from the squared sum's 3e); each dot product
// is within 3e |vA| |u|; so the estimate is within T (2^-19.3 + 12e) +
// e |measured| of g. ResidualAt's unit vectors are within 6e per component,
// its dot products within 9e |vA|, and its product, quotient, difference and
// subtraction add e each: within 13e T + e |measured| of g. Inside the
// ranges above (squared norms in [2^-100, 2^100], checked per lane) nothing
// overflows, and an underflow costs at most 2^-1075 scaled by at most 2^160,
// far below 2^-800. So the two differ by less than 2^-19 (T + |measured|),
// an eighth of the bound, which covers the bound's own roundings: where the
// estimate exceeds the bound in magnitude, the computed residual has its
// strict sign and is not 0.
inline double SignCertaintyBound(const GridRowResidual& r) {
  if (r.kind != GridRowResidual::SingleStarDoppler) {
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
  const double bound = 0x1p-16 * (fOverC * (speedA + speedB) + std::fabs(r.measured));
  if (!(bound >= 0x1p-800) || !(bound < HUGE_VAL)) {
    return 0.0;
  }
  return bound;
}

}  // namespace tuka

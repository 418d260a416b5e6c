// FinishBisections for the Doppler lines (one satellite at two epochs, or two
// calibrated satellites), whose midpoints' signs are mostly settled without
// their sine and cosine: the same midpoints and crossings bit for bit.
#pragma once

#include <algorithm>
#include <cmath>

#include "earth_model.h"
#include "find_longitude_crossings.h"
#include "grid_row.h"
#include "grid_row_sign_bound.h"
#include "point_on_parallel.h"
#include "row_bisections.h"
#include "trig_table.h"

namespace tuka {

// How far the residual at a midpoint whose cosine and sine come from the
// nearer end of its grid interval (a Taylor step of half an interval at
// most, halfStep radians) may lie from ResidualAt the midpoint itself, in
// hertz; 0 where that is not bounded here.
//
// Proof: with d the step, the cosine and sine of the end (the platform's,
// taken within 2^-40 of the true values) and the step's Taylor terms to d^2
// and d^3 (remainders d^4 / 24 and d^5 / 120) give each of cos and sin within
// w = halfStep^4 / 12 + 2^-38 of the midpoint's computed one, so the point
// (of radius at most R = 6.4e6 m from the axis) moves by at most
// 2R (w + 2^-51). Along that move the residual's gradient is at most
// L = |f| / c (|vA| / dA + |vB| / dB), dA = |a| - 6.4e6 - 1 m the least
// distance from the satellite to any point of the ellipsoid (the fixed terms
// do not vary); each computed residual is within 13e T + 3e S of the exact,
// S = T + |referenceTerm| + |measured| (SignCertaintyBound; underflows cost
// far below 2^-400). The bound is twice the sum, which covers its own
// roundings. 0 for the time difference.
inline double MidpointSignBound(const GridRowResidual& r, double halfStep) {
  if (r.kind == GridRowResidual::TimeDifference) {
    return 0.0;
  }
  const auto norm = [](const double u[3]) {
    return std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
  };
  const double speedA = norm(r.velocityA);
  const double speedB = norm(r.velocityB);
  const double reach = 6.4e6;
  const double distanceA = norm(r.a) * (1.0 - 0x1p-40) - reach - 1.0;
  const double distanceB = norm(r.b) * (1.0 - 0x1p-40) - reach - 1.0;
  const double fOverC = std::fabs(r.f) / LIGHT_SPEED;
  if (!(fOverC <= 0x1p100) || !(speedA <= 0x1p60) || !(speedB <= 0x1p60) || !(distanceA >= 1.0e3) ||
      !(distanceB >= 1.0e3) || !(halfStep <= 0.01)) {
    return 0.0;
  }
  const double gradient = fOverC * (speedA / distanceA + speedB / distanceB);
  const double trig = halfStep * halfStep * halfStep * halfStep / 12.0 + 0x1p-38;
  const double scale =
      fOverC * (speedA + speedB) + std::fabs(r.referenceTerm) + std::fabs(r.measured);
  const double bound = 2.0 * (gradient * 2.0 * reach * (trig + 0x1p-51) + 0x1p-48 * scale);
  if (!(bound >= 0x1p-400) || !(bound < HUGE_VAL)) {
    return 0.0;
  }
  return bound;
}

// FinishBisections on the pending brackets of `rows`, each between two
// consecutive points of `grid`, with the same steps: a midpoint's residual
// is evaluated (by `kernel` where there is one) at a point built from the
// cosine and sine of the nearer grid end turned by the Taylor step, and its
// sign decides the step where it clears `bound` (MidpointSignBound) and the
// product with the low end's residual is certainly no underflow; otherwise
// the midpoint's own residual, and the low end's where only an estimate of
// it is kept, are computed as FinishBisections does.
template <class Residual, class Grid>
void FinishDopplerBisections(const Residual& residual, const GridRowResidual& row,
                             PointResidualsKernel kernel, const Grid& grid, double bound,
                             ScanRow* rows, int rowCount, TrigTable& trig) {
  // The least product of two nonzero residuals that cannot underflow to 0.
  constexpr double NO_UNDERFLOW = 0x1p-990;
  struct Track {
    Bisection* b;
    const Parallel* parallel;
    double lonLo, cosLo, sinLo;  // the grid ends
    double lonHi, cosHi, sinHi;
    bool loExact;    // residualLo is ResidualAt b->lo; otherwise an estimate
    double loLeast;  // a lower bound of |ResidualAt b->lo|
  };
  Track tracks[POINT_LANES];
  int trackCount = 0;
  for (int r = 0; r < rowCount; ++r) {
    for (int slot = 0; slot < 2; ++slot) {
      Bisection& b = rows[r].bisections[slot];
      if (!b.pending || !b.running) {
        continue;
      }
      const double* found = std::lower_bound(grid.lon, grid.lon + grid.intervals + 1, b.lo);
      const int k = static_cast<int>(found - grid.lon);
      Track& t = tracks[trackCount++];
      t.b = &b;
      t.parallel = &rows[r].parallel;
      t.loExact = true;
      t.loLeast = std::fabs(b.residualLo);
      // Where the bracket is not a grid interval, no estimate is made.
      t.lonLo = HUGE_VAL;
      if (k < grid.intervals && grid.lon[k] == b.lo && grid.lon[k + 1] == b.hi) {
        t.lonLo = grid.lon[k];
        t.cosLo = grid.cosLambda[k];
        t.sinLo = grid.sinLambda[k];
        t.lonHi = grid.lon[k + 1];
        t.cosHi = grid.cosLambda[k + 1];
        t.sinHi = grid.sinLambda[k + 1];
      }
    }
  }
  const auto exactAt = [&](const Track& t, double lon) {
    double cosine = 0.0;
    double sine = 0.0;
    CosSinOf(trig, DEG2RAD * lon, cosine, sine);
    return ResidualAt(residual, PointOnParallel(*t.parallel, cosine, sine));
  };
  for (int step = 0; step < BISECTION_STEPS; ++step) {
    ParallelPoints points;
    int lanes[POINT_LANES];
    int count = 0;
    for (int i = 0; i < trackCount; ++i) {
      Track& t = tracks[i];
      Bisection& b = *t.b;
      if (!b.running) {
        continue;
      }
      b.mid = (b.hi + b.lo) * 0.5;
      const double theta = DEG2RAD * b.mid;
      const double thetaLo = DEG2RAD * t.lonLo;
      const double thetaHi = DEG2RAD * t.lonHi;
      const bool nearLo = std::fabs(theta - thetaLo) <= std::fabs(thetaHi - theta);
      const double d = nearLo ? theta - thetaLo : theta - thetaHi;
      const double c0 = nearLo ? t.cosLo : t.cosHi;
      const double s0 = nearLo ? t.sinLo : t.sinHi;
      const double cosD = 1.0 - d * d * 0.5;
      const double sinD = d - d * d * d / 6.0;
      points.cosLambda[count] = c0 * cosD - s0 * sinD;
      points.sinLambda[count] = s0 * cosD + c0 * sinD;
      points.radiusPlusHeight[count] = t.parallel->radiusPlusHeight;
      points.cosPhi[count] = t.parallel->cosPhi;
      points.z[count] = t.parallel->z;
      lanes[count] = i;
      ++count;
    }
    if (count == 0) {
      break;
    }
    double estimates[POINT_LANES];
    EvaluateGatheredPoints(
        residual, row, kernel, points, count,
        [&](int i) -> const Parallel& { return *tracks[lanes[i]].parallel; }, estimates);
    for (int i = 0; i < count; ++i) {
      Track& t = tracks[lanes[i]];
      Bisection& b = *t.b;
      const double estimate = estimates[i];
      const double least = std::fabs(estimate) - bound;
      const bool settled = bound > 0.0 && t.lonLo < HUGE_VAL && std::fabs(estimate) > bound &&
                           std::fabs(estimate) < HUGE_VAL && least * t.loLeast >= NO_UNDERFLOW;
      if (settled) {
        // Nonzero, of the estimate's sign, and a product that is no underflow.
        if ((estimate > 0.0) != (b.residualLo > 0.0)) {
          b.hi = b.mid;
        } else {
          b.lo = b.mid;
          b.residualLo = estimate;
          t.loExact = false;
          t.loLeast = least;
        }
        continue;
      }
      const double residualMid = exactAt(t, b.mid);
      if (!t.loExact && !(std::fabs(residualMid) * t.loLeast >= NO_UNDERFLOW)) {
        b.residualLo = exactAt(t, b.lo);
        t.loExact = true;
        t.loLeast = std::fabs(b.residualLo);
      }
      // With an estimate of the low end, the product's sign is the signs'.
      const double product = t.loExact ? residualMid * b.residualLo
                             : (residualMid > 0.0) == (b.residualLo > 0.0) ? 1.0
                                                                           : -1.0;
      if (residualMid == 0.0) {
        b.running = false;
      } else if (product < 0.0) {
        b.hi = b.mid;
      } else {
        b.lo = b.mid;
        b.residualLo = residualMid;
        t.loExact = true;
        t.loLeast = std::fabs(residualMid);
      }
    }
  }
  for (int r = 0; r < rowCount; ++r) {
    for (int slot = 0; slot < 2; ++slot) {
      if (rows[r].bisections[slot].pending) {
        rows[r].crossings[slot] = rows[r].bisections[slot].mid;
      }
    }
  }
}

}  // namespace tuka

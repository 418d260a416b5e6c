// The bisections of the sign changes that a latitude sweep finds, run for
// several latitudes side by side.
#pragma once

#include <cmath>

#include "earth_model.h"
#include "find_longitude_crossings.h"
#include "grid_row.h"
#include "point_on_parallel.h"
#include "trig_table.h"

namespace tuka {

// A sign change waiting for its bisection, and the bisection's state.
struct Bisection {
  bool pending;  // the slot holds a sign change
  bool running;  // fewer than BISECTION_STEPS midpoints, none with residual 0
  double lo;
  double hi;
  double residualLo;
  double mid;
};

// One scanned latitude of a batch.
struct ScanRow {
  double lat;
  Parallel parallel;
  double crossings[2];
  Bisection bisections[2];
};

// The residuals of the `count` points gathered in `points`: together by
// `kernel` (the lanes past count repeat the first point), or one by one on
// their parallels, parallelOf(lane), where there is none.
template <class Residual, class ParallelOf>
void EvaluateGatheredPoints(const Residual& residual, const GridRowResidual& row,
                            PointResidualsKernel kernel, ParallelPoints& points, int count,
                            const ParallelOf& parallelOf, double* out) {
  if (kernel != nullptr) {
    for (int i = count; i < POINT_LANES; ++i) {
      points.radiusPlusHeight[i] = points.radiusPlusHeight[0];
      points.cosPhi[i] = points.cosPhi[0];
      points.z[i] = points.z[0];
      points.cosLambda[i] = points.cosLambda[0];
      points.sinLambda[i] = points.sinLambda[0];
    }
    kernel(row, points, count, out);
  } else {
    for (int i = 0; i < count; ++i) {
      out[i] = ResidualAt(residual,
                          PointOnParallel(parallelOf(i), points.cosLambda[i], points.sinLambda[i]));
    }
  }
}

// Runs the pending bisections of `rows` one midpoint at a time in turn, so
// that their independent chains of sine, cosine and residual overlap, and
// stores each last midpoint in its slot. Each bisection makes the steps of
// FindLongitudeCrossings on its own values, in the same order, so it ends
// with the same midpoint. The cosine and sine of each midpoint come from
// `trig`, which gives the bits of the calls; the residuals of one step's
// midpoints are evaluated together by `kernel` (the lanes have the bits of
// ResidualAt), or one by one where there is none. At most POINT_LANES / 2
// rows.
template <class Residual>
void FinishBisections(const Residual& residual, const GridRowResidual& row,
                      PointResidualsKernel kernel, ScanRow* rows, int rowCount, TrigTable& trig) {
  for (int step = 0; step < BISECTION_STEPS; ++step) {
    ParallelPoints points;
    Bisection* running[POINT_LANES];
    const Parallel* parallels[POINT_LANES];
    int count = 0;
    for (int r = 0; r < rowCount; ++r) {
      for (int slot = 0; slot < 2; ++slot) {
        Bisection& b = rows[r].bisections[slot];
        if (!b.pending || !b.running) {
          continue;
        }
        b.mid = (b.hi + b.lo) * 0.5;
        CosSinOf(trig, DEG2RAD * b.mid, points.cosLambda[count], points.sinLambda[count]);
        points.radiusPlusHeight[count] = rows[r].parallel.radiusPlusHeight;
        points.cosPhi[count] = rows[r].parallel.cosPhi;
        points.z[count] = rows[r].parallel.z;
        parallels[count] = &rows[r].parallel;
        running[count] = &b;
        ++count;
      }
    }
    if (count == 0) {
      break;
    }
    double residuals[POINT_LANES];
    EvaluateGatheredPoints(
        residual, row, kernel, points, count,
        [&](int i) -> const Parallel& { return *parallels[i]; }, residuals);
    for (int i = 0; i < count; ++i) {
      Bisection& b = *running[i];
      const double residualMid = residuals[i];
      if (residualMid == 0.0) {
        b.running = false;
      } else if (residualMid * b.residualLo < 0.0) {
        b.hi = b.mid;
      } else {
        b.lo = b.mid;
        b.residualLo = residualMid;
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

// The bisections of the sign changes that a latitude sweep finds, run for
// several latitudes side by side.
#pragma once

#include <cmath>

#include "earth_model.h"
#include "find_longitude_crossings.h"
#include "midpoint_trig.h"
#include "point_on_parallel.h"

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

// Runs the pending bisections of `rows` one midpoint at a time in turn, so
// that their independent chains of sine, cosine and residual overlap, and
// stores each last midpoint in its slot. Each bisection makes the steps of
// FindLongitudeCrossings on its own values, in the same order, so it ends
// with the same midpoint. The cosine and sine of each midpoint come from
// `trig`, which gives the bits of the calls.
template <class Residual>
void FinishBisections(const Residual& residual, ScanRow* rows, int rowCount, MidpointTrig& trig) {
  for (int step = 0; step < BISECTION_STEPS; ++step) {
    for (int r = 0; r < rowCount; ++r) {
      for (int slot = 0; slot < 2; ++slot) {
        Bisection& b = rows[r].bisections[slot];
        if (!b.pending || !b.running) {
          continue;
        }
        b.mid = (b.hi + b.lo) * 0.5;
        double cosLambda;
        double sinLambda;
        CosSinOfMidpoint(trig, b.mid, cosLambda, sinLambda);
        const double residualMid =
            ResidualAt(residual, PointOnParallel(rows[r].parallel, cosLambda, sinLambda));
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

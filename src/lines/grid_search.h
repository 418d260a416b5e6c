// The per-latitude search for the crossings of a line on a longitude grid:
// FindLongitudeCrossings with the same crossings bit for bit, passing over
// the intervals the residual's variation bound clears and evaluating the
// rest in blocks.
#pragma once

#include <cmath>

#include "DLL_TUKA.h"
#include "find_longitude_crossings.h"
#include "grid_row.h"
#include "grid_value_bounds.h"
#include "point_on_parallel.h"
#include "residual_variation_bound.h"
#include "row_bisections.h"

namespace tuka {

// Grid points evaluated together where the bound cannot pass over as many.
inline constexpr int GRID_BLOCK = 8;

// How a trace evaluates residuals at grid points.
template <class Residual>
struct GridEvaluation {
  const Residual& residual;
  GridRowResidual row;
  GridRowKernel kernel;                    // nullptr: one point at a time
  GridRowSignKernel signKernel = nullptr;  // where signBound, SignCertaintyBound(row), is positive
  double signBound = 0.0;
};

// How many intervals, from the grid point whose computed residual is r on,
// certainly hold neither a zero end nor a sign change, at most `remaining`.
//
// Proof: by the bound, the computed residual at the point i steps further
// differs from r by at most i * stepVariation + twiceMargin, where
// stepVariation >= slope * rho * largestStep covers each step. While that is
// below |r|, every such residual has r's sign and is not 0, so none of those
// intervals has a zero end (nothing stored) or a negative product (no
// bisection). The count n computed here satisfies n * stepVariation <
// |r| - twiceMargin: inverseStepVariation is 1 / stepVariation rounded, and
// the product is shrunk by VARIATION_SLACK, far more than its three
// roundings. A NaN r or bound gives 0; a zero stepVariation (an infinite
// inverse) lets every remaining interval go.
inline int EventFreeIntervals(double r, double inverseStepVariation, double twiceMargin,
                              int remaining) {
  const double room = std::fabs(r) - twiceMargin;
  if (!(room > 0.0)) {
    return 0;
  }
  const double count = room * inverseStepVariation * (1.0 - VARIATION_SLACK);
  if (!(count >= 0.0)) {
    return 0;
  }
  if (count >= static_cast<double>(remaining)) {
    return remaining;
  }
  return static_cast<int>(count);
}

// The search of one latitude between two rounds of evaluation: what the loop
// of AdvanceGridSearch carries from one round to the next.
struct GridSearch {
  ScanRow* row;
  double inverseStepVariation;
  double twiceMargin;
  double block[GRID_BLOCK];
  int blockStart;  // block[i] is the residual at grid point blockStart + i
  int blockEnd;
  int k;
  int previousSkipped;
  int found;
  double residualA;
  bool blockPending;  // the block is evaluated and not yet examined
  bool finished;
  const RowValueBounds* bounds;  // shared bounds of the row's values, or nullptr
  int signStop;                  // the point where the last sign pass-over stopped, or -1
};

template <class Residual, class Grid>
double ResidualAtGridPoint(const Residual& residual, const Grid& grid, const Parallel& parallel,
                           int k) {
  return ResidualAt(residual, PointOnParallel(parallel, grid.cosLambda[k], grid.sinLambda[k]));
}

template <class Residual, class Grid>
void StartGridSearch(const GridEvaluation<Residual>& evaluation,
                     const ResidualVariationBound& bound, const Grid& grid, ScanRow& row,
                     GridSearch& search, const RowValueBounds* bounds = nullptr) {
  row.crossings[0] = NO_CROSSING;
  row.crossings[1] = NO_CROSSING;
  row.bisections[0].pending = false;
  row.bisections[1].pending = false;
  const double stepVariation = SlopeOnParallel(bound, row.parallel) * RadiusOf(row.parallel) *
                               grid.largestStep * (1.0 + VARIATION_SLACK);
  search.row = &row;
  search.inverseStepVariation = 1.0 / stepVariation;
  search.twiceMargin = 2.0 * bound.margin;
  search.blockStart = 0;
  search.blockEnd = 0;
  search.k = 0;
  search.previousSkipped = 0;
  search.found = 0;
  search.residualA = ResidualAtGridPoint(evaluation.residual, grid, row.parallel, 0);
  search.blockPending = false;
  search.finished = false;
  search.bounds = bounds;
  search.signStop = -1;
}

// With shared bounds of the row's values: passes over the points from k on
// that provably keep residualA's strict sign (OneSignReach), whose intervals
// have no event, when they are at least a block. Returns whether it did (and
// so made this round's evaluation, or finished the search).
template <class Residual, class Grid>
bool PassOverBoundedPoints(const GridEvaluation<Residual>& evaluation, const Grid& grid,
                           GridSearch& search) {
  const double r = search.residualA;
  if (search.bounds == nullptr || !(r > 0.0 || r < 0.0)) {
    return false;
  }
  const int q = OneSignReach(*search.bounds, evaluation.row, search.k, grid.intervals, r > 0.0);
  if (q - search.k < GRID_BLOCK) {
    return false;
  }
  search.previousSkipped = 0;
  search.k = q;
  if (q == grid.intervals) {
    search.finished = true;
    return true;
  }
  search.residualA = ResidualAtGridPoint(evaluation.residual, grid, search.row->parallel, q);
  return true;
}

// With a sign kernel: passes over the points from k on whose estimates
// certainly keep residualA's strict sign, whose intervals have no event, when
// they are at least a block. Returns whether it did (and so made this round's
// evaluation, or finished the search).
template <class Residual, class Grid>
bool PassOverSignCertainPoints(const GridEvaluation<Residual>& evaluation, const Grid& grid,
                               GridSearch& search) {
  const double r = search.residualA;
  // From where it stopped, the kernel would stop again at once.
  if (evaluation.signKernel == nullptr || search.k == search.signStop || !(r > 0.0 || r < 0.0)) {
    return false;
  }
  const int from = search.k + 1;
  const int reach = evaluation.signKernel(
      evaluation.row, evaluation.signBound, search.row->parallel, grid.cosLambda + from,
      grid.sinLambda + from, grid.intervals - search.k, r > 0.0);
  if (reach < GRID_BLOCK) {
    return false;
  }
  search.previousSkipped = 0;
  search.k += reach;
  search.signStop = search.k;
  if (search.k == grid.intervals) {
    search.finished = true;
    return true;
  }
  search.residualA = ResidualAtGridPoint(evaluation.residual, grid, search.row->parallel, search.k);
  return true;
}

// Passes over the `skipped` intervals from the search's point k that
// EventFreeIntervals cleared. Moving away from a crossing, a point twice as
// far is likely to reach back to where this one's reach ends: the bound holds
// in both directions, so when it does and the signs agree, every point in
// between has that sign and is not 0, and the scan goes on from there.
// Returns whether the search has reached the last point (and so finished).
template <class Residual, class Grid>
bool PassOverEventFreeIntervals(const GridEvaluation<Residual>& evaluation, const Grid& grid,
                                int skipped, GridSearch& search) {
  const int last = grid.intervals;
  int& k = search.k;
  if (skipped > search.previousSkipped && k + skipped < last) {
    const int probe = last - k > 2 * skipped ? k + 2 * skipped : last;
    const double residualProbe =
        ResidualAtGridPoint(evaluation.residual, grid, search.row->parallel, probe);
    const int reachBack = EventFreeIntervals(residualProbe, search.inverseStepVariation,
                                             search.twiceMargin, probe - k);
    if (skipped + reachBack >= probe - k && (residualProbe > 0.0) == (search.residualA > 0.0)) {
      search.previousSkipped = skipped;
      k = probe;
      if (k == last) {
        search.finished = true;
        return true;
      }
      search.residualA = residualProbe;
      return false;
    }
  }
  search.previousSkipped = skipped;
  k += skipped;
  if (k == last) {
    search.finished = true;
    return true;
  }
  search.residualA = ResidualAtGridPoint(evaluation.residual, grid, search.row->parallel, k);
  return false;
}

// Evaluates the residuals at the next GRID_BLOCK grid points (fewer at the
// end of the grid) into the search's block, through the row kernel where
// there is one, and leaves them for PassOverOneSignBlock and ExamineInterval.
template <class Residual, class Grid>
void EvaluateBlock(const GridEvaluation<Residual>& evaluation, const Grid& grid,
                   GridSearch& search) {
  const int last = grid.intervals;
  const int k = search.k;
  double* block = search.block;
  search.blockStart = k + 1;
  const int blockStart = search.blockStart;
  const int wanted = last - k < GRID_BLOCK ? last - k : GRID_BLOCK;
  int done = 0;
  if (evaluation.kernel != nullptr) {
    done = evaluation.kernel(evaluation.row, search.row->parallel, grid.cosLambda + blockStart,
                             grid.sinLambda + blockStart, wanted, block);
  }
  for (int i = done; i < wanted; ++i) {
    block[i] = ResidualAtGridPoint(evaluation.residual, grid, search.row->parallel, blockStart + i);
  }
  search.blockEnd = blockStart + wanted;
  search.blockPending = true;
}

// An interval whose ends have one strict sign has no zero end and no
// negative product, so the plain search does nothing in it: when every point
// of the evaluated block has the strict sign of residualA, the search passes
// over the block's intervals at once and this returns true (with the search
// finished when that reaches the last point).
template <class Grid>
bool PassOverOneSignBlock(const Grid& grid, GridSearch& search) {
  const int wanted = search.blockEnd - search.blockStart;
  const double* block = search.block;
  const double residualA = search.residualA;
  bool oneSign = residualA > 0.0 || residualA < 0.0;
  if (residualA > 0.0) {
    for (int i = 0; i < wanted; ++i) {
      oneSign = oneSign && block[i] > 0.0;
    }
  } else {
    for (int i = 0; i < wanted; ++i) {
      oneSign = oneSign && block[i] < 0.0;
    }
  }
  if (!oneSign) {
    return false;
  }
  search.k += wanted;
  if (search.k == grid.intervals) {
    search.finished = true;
  } else {
    search.residualA = block[wanted - 1];
  }
  return true;
}

// The plain search's steps in the interval [lon[k], lon[k + 1]], whose
// residuals are residualA and the block's: a zero end is stored, a sign
// change is left bracketed for FinishBisections. Returns whether the search
// has finished (two crossings, or the last point reached).
template <class Grid>
bool ExamineInterval(const Grid& grid, GridSearch& search) {
  int& k = search.k;
  int& found = search.found;
  double* crossings = search.row->crossings;
  const double a = grid.lon[k];
  const double b = grid.lon[k + 1];
  const double residualA = search.residualA;
  const double residualB = search.block[k + 1 - search.blockStart];
  if (residualA == 0.0) {
    crossings[found] = a;
    ++found;
  }
  if (residualB == 0.0 && found < 2) {
    crossings[found] = b;
    ++found;
  }
  if (residualB * residualA < 0.0) {
    Bisection& bisection = search.row->bisections[found];
    bisection.pending = true;
    bisection.running = true;
    bisection.lo = a;
    bisection.hi = b;
    bisection.residualLo = residualA;
    bisection.mid = a;
    ++found;
  }
  if (found == 2) {
    search.finished = true;
    return true;
  }
  ++k;
  // The plain search goes on while lonMax > b, that is up to the last point.
  if (k == grid.intervals) {
    search.finished = true;
    return true;
  }
  search.residualA = residualB;
  return false;
}

// Together, StartGridSearch and AdvanceGridSearch until the search is finished
// are FindLongitudeCrossings at the row's latitude over `grid`, with the same
// crossings bit for bit: each residual is ResidualAt the point that
// GeodeticToEcef(lon, lat, 0) gives, built from the parallel's shared factors
// and the grid's sine and cosine; intervals that EventFreeIntervals or the
// shared bounds clear are passed over, since the plain search does nothing in
// them; the grid points,
// the bisection and its midpoints, the zero tests and the order of the stores
// are those of FindLongitudeCrossings.
//
// Where fewer than GRID_BLOCK intervals can be passed over, the next
// GRID_BLOCK grid points are evaluated together by the row kernel, whose
// lanes have the bits of ResidualAt; evaluating a point the bound would have
// passed over changes nothing, since its interval has no event.
//
// A sign change is not bisected here: its bracket is left in the slot's
// Bisection for FinishBisections, which runs the bisections of several
// latitudes side by side. The bisection never moves the sweep, so the slots
// and their order are those of FindLongitudeCrossings.
//
// Each AdvanceGridSearch first examines the block that the previous one
// evaluated, if any, and then makes the next round of evaluation (one or two
// residuals, or a block) and returns before the block is examined, so that
// the blocks of the searches advanced in turn are in flight together;
// pausing there changes none of the search's steps. It returns early when
// the search ends.
template <class Residual, class Grid>
void AdvanceGridSearch(const GridEvaluation<Residual>& evaluation, const Grid& grid,
                       GridSearch& search) {
  if (search.blockPending) {
    search.blockPending = false;
    if (PassOverOneSignBlock(grid, search)) {
      if (search.finished) {
        return;
      }
    } else {
      while (search.k + 1 < search.blockEnd) {
        if (ExamineInterval(grid, search)) {
          return;
        }
      }
    }
  }
  if (PassOverBoundedPoints(evaluation, grid, search) ||
      PassOverSignCertainPoints(evaluation, grid, search)) {
    return;
  }
  const int skipped = EventFreeIntervals(search.residualA, search.inverseStepVariation,
                                         search.twiceMargin, grid.intervals - search.k);
  if (skipped >= GRID_BLOCK || (skipped > 0 && evaluation.kernel == nullptr)) {
    PassOverEventFreeIntervals(evaluation, grid, skipped, search);
    return;
  }
  search.previousSkipped = 0;
  EvaluateBlock(evaluation, grid, search);
}

}  // namespace tuka

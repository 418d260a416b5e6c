// The shipped latitude sweep: the same samples, bit for bit, as ScanLine with
// FindLongitudeCrossings, computed with far fewer trigonometric calls and
// residual evaluations.
#pragma once

#include <cmath>
#include <memory>

#include "DLL_TUKA.h"
#include "find_longitude_crossings.h"
#include "grid_row.h"
#include "point_list.h"
#include "point_on_parallel.h"
#include "residual_variation_bound.h"
#include "scan_line.h"

namespace tuka {

// Room for the grid of any window a line export lays: 60 degrees at 0.1
// degree is 602 points.
inline constexpr int LONGITUDE_GRID_CAPACITY = 1024;

// Grid points evaluated together where the bound cannot pass over as many.
inline constexpr int GRID_BLOCK = 8;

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
// with the same midpoint.
template <class Residual>
void FinishBisections(const Residual& residual, ScanRow* rows, int rowCount) {
  for (int step = 0; step < BISECTION_STEPS; ++step) {
    for (int r = 0; r < rowCount; ++r) {
      for (int slot = 0; slot < 2; ++slot) {
        Bisection& b = rows[r].bisections[slot];
        if (!b.pending || !b.running) {
          continue;
        }
        b.mid = (b.hi + b.lo) * 0.5;
        const double lambda = DEG2RAD * b.mid;
        const double residualMid = ResidualAt(
            residual, PointOnParallel(rows[r].parallel, std::cos(lambda), std::sin(lambda)));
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

// Latitudes whose searches, and then bisections, run together.
inline constexpr int ROWS_PER_BATCH = 4;

// How a trace evaluates residuals at grid points.
template <class Residual>
struct GridEvaluation {
  const Residual& residual;
  GridRowResidual row;
  GridRowKernel kernel;  // nullptr: one point at a time
};

// The grid longitudes of the per-latitude search and the cosine and sine of
// each, for up to Capacity points. The grid is the same running sum at every
// latitude, and sine and cosine of the same argument DEG2RAD * lon give the
// same bits wherever they are called, so computing them once per trace
// changes no residual. The capacity decides only whether a grid fits, never
// a value on it.
template <int Capacity>
struct LongitudeGridOf {
  static constexpr int CAPACITY = Capacity;
  int intervals;       // points 0 .. intervals; interval k is [lon[k], lon[k + 1]]
  double largestStep;  // an upper bound on DEG2RAD * lon[k + 1] - DEG2RAD * lon[k], radians
  double lon[Capacity];
  double cosLambda[Capacity];
  double sinLambda[Capacity];
};

// The grid of the line exports.
using LongitudeGrid = LongitudeGridOf<LONGITUDE_GRID_CAPACITY>;

// Lays the grid exactly as the per-latitude search walks it: from lonMin,
// each point the previous plus lonStep, until a point is no longer below
// lonMax. Requires lonMax > lonMin and lonStep > 0. False when the grid does
// not fit.
template <class Grid>
bool MakeLongitudeGrid(double lonMin, double lonMax, double lonStep, Grid& grid) {
  int k = 0;
  double a = lonMin;
  double thetaA = DEG2RAD * a;
  grid.lon[0] = a;
  grid.cosLambda[0] = std::cos(thetaA);
  grid.sinLambda[0] = std::sin(thetaA);
  double largest = 0.0;
  for (;;) {
    if (k + 1 >= Grid::CAPACITY) {
      return false;
    }
    const double b = a + lonStep;
    const double thetaB = DEG2RAD * b;
    grid.lon[k + 1] = b;
    grid.cosLambda[k + 1] = std::cos(thetaB);
    grid.sinLambda[k + 1] = std::sin(thetaB);
    largest = std::fmax(largest, thetaB - thetaA);
    ++k;
    if (!(lonMax > b)) {
      break;
    }
    a = b;
    thetaA = thetaB;
  }
  grid.intervals = k;
  grid.largestStep = largest * (1.0 + VARIATION_SLACK);
  return true;
}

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
  bool finished;
};

template <class Residual, class Grid>
double ResidualAtGridPoint(const Residual& residual, const Grid& grid, const Parallel& parallel,
                           int k) {
  return ResidualAt(residual, PointOnParallel(parallel, grid.cosLambda[k], grid.sinLambda[k]));
}

template <class Residual, class Grid>
void StartGridSearch(const GridEvaluation<Residual>& evaluation,
                     const ResidualVariationBound& bound, const Grid& grid, ScanRow& row,
                     GridSearch& search) {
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
  search.finished = false;
}

// Together, StartGridSearch and AdvanceGridSearch until the search is finished
// are FindLongitudeCrossings at the row's latitude over `grid`, with the same
// crossings bit for bit: each residual is ResidualAt the point that
// GeodeticToEcef(lon, lat, 0) gives, built from the parallel's shared factors
// and the grid's sine and cosine; intervals that EventFreeIntervals clears are
// passed over, since the plain search does nothing in them; the grid points,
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
// AdvanceGridSearch runs the search on until it has made one round of
// evaluation (one or two residuals, or a block) and would begin the next, or
// until it ends; pausing there changes none of its steps.
template <class Residual, class Grid>
void AdvanceGridSearch(const GridEvaluation<Residual>& evaluation, const Grid& grid,
                       GridSearch& search) {
  const Parallel& parallel = search.row->parallel;
  double* crossings = search.row->crossings;
  Bisection* bisections = search.row->bisections;
  const double inverseStepVariation = search.inverseStepVariation;
  const double twiceMargin = search.twiceMargin;
  const auto atGridPoint = [&](int k) {
    return ResidualAtGridPoint(evaluation.residual, grid, parallel, k);
  };
  const int last = grid.intervals;
  double* block = search.block;
  int& blockStart = search.blockStart;
  int& blockEnd = search.blockEnd;
  int& k = search.k;
  int& previousSkipped = search.previousSkipped;
  int& found = search.found;
  double& residualA = search.residualA;
  bool evaluated = false;
  for (;;) {
    if (k + 1 >= blockEnd) {
      if (evaluated) {
        return;
      }
      evaluated = true;
      const int skipped =
          EventFreeIntervals(residualA, inverseStepVariation, twiceMargin, last - k);
      if (skipped >= GRID_BLOCK || (skipped > 0 && evaluation.kernel == nullptr)) {
        // Moving away from a crossing, a point twice as far is likely to
        // reach back to where this one's reach ends: the bound holds in both
        // directions, so when it does and the signs agree, every point in
        // between has that sign and is not 0, and the scan goes on from there.
        if (skipped > previousSkipped && k + skipped < last) {
          const int probe = last - k > 2 * skipped ? k + 2 * skipped : last;
          const double residualProbe = atGridPoint(probe);
          const int reachBack =
              EventFreeIntervals(residualProbe, inverseStepVariation, twiceMargin, probe - k);
          if (skipped + reachBack >= probe - k && (residualProbe > 0.0) == (residualA > 0.0)) {
            previousSkipped = skipped;
            k = probe;
            if (k == last) {
              search.finished = true;
              return;
            }
            residualA = residualProbe;
            continue;
          }
        }
        previousSkipped = skipped;
        k += skipped;
        if (k == last) {
          search.finished = true;
          return;
        }
        residualA = atGridPoint(k);
        continue;
      }
      previousSkipped = 0;
      blockStart = k + 1;
      const int wanted = last - k < GRID_BLOCK ? last - k : GRID_BLOCK;
      int done = 0;
      if (evaluation.kernel != nullptr) {
        done = evaluation.kernel(evaluation.row, parallel, grid.cosLambda + blockStart,
                                 grid.sinLambda + blockStart, wanted, block);
      }
      for (int i = done; i < wanted; ++i) {
        block[i] = atGridPoint(blockStart + i);
      }
      blockEnd = blockStart + wanted;
      // An interval whose ends have one strict sign has no zero end and no
      // negative product, so the plain search does nothing in it. When every
      // point of the block has the strict sign of residualA, the scan passes
      // over the block's intervals at once.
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
      if (oneSign) {
        k += wanted;
        if (k == last) {
          search.finished = true;
          return;
        }
        residualA = block[wanted - 1];
        continue;
      }
    }

    const double a = grid.lon[k];
    const double b = grid.lon[k + 1];
    const double residualB = block[k + 1 - blockStart];
    if (residualA == 0.0) {
      crossings[found] = a;
      ++found;
    }
    if (residualB == 0.0 && found < 2) {
      crossings[found] = b;
      ++found;
    }
    if (residualB * residualA < 0.0) {
      Bisection& bisection = bisections[found];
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
      return;
    }
    ++k;
    // The plain search goes on while lonMax > b, that is up to the last point.
    if (k == last) {
      search.finished = true;
      return;
    }
    residualA = residualB;
  }
}

// The search of each of `rows`, advanced in turn, one round of evaluation each, so that their
// independent chains of residuals overlap. No search reads another's state, and each makes its own
// steps in its own order, so each ends with the crossings and brackets it
// would have found alone.
template <class Residual, class Grid>
void FindLongitudeCrossingsOfRows(const GridEvaluation<Residual>& evaluation,
                                  const ResidualVariationBound& bound, const Grid& grid,
                                  ScanRow* rows, int rowCount) {
  GridSearch searches[ROWS_PER_BATCH];
  for (int r = 0; r < rowCount; ++r) {
    StartGridSearch(evaluation, bound, grid, rows[r], searches[r]);
  }
  bool running = true;
  while (running) {
    running = false;
    for (int r = 0; r < rowCount; ++r) {
      if (!searches[r].finished) {
        AdvanceGridSearch(evaluation, grid, searches[r]);
        running = running || !searches[r].finished;
      }
    }
  }
}

// ScanLine, with the same samples bit for bit: the same latitude running sum
// and the same per-latitude crossings, from FindLongitudeCrossingsOfRows
// where the grid fits into `grid`, the caller's storage; ScanLine itself
// where it does not. Residual must provide ResidualAt and VariationBound.
// Allocates nothing beyond the PointList.
template <class Residual, class Grid>
PointList FastScanLineOnGrid(const Residual& residual, const SearchBox& window, double latStep,
                             double lonStep, Grid& grid) {
  if (!(window.latMin <= window.latMax)) {
    return CreatePointList();
  }
  const bool onGrid = window.lonMax > window.lonMin && lonStep > 0.0 &&
                      MakeLongitudeGrid(window.lonMin, window.lonMax, lonStep, grid);
  if (!onGrid) {
    return ScanLine(residual, window, latStep, lonStep);
  }
  PointList samples = CreatePointList();
  const ResidualVariationBound bound = VariationBound(residual);
  const GridEvaluation<Residual> evaluation{residual, GridRowResidualOf(residual),
                                            SelectGridRowKernel()};
  double lat = window.latMin;
  // The same latitudes as above, ROWS_PER_BATCH at a time.
  bool more = true;
  while (more) {
    ScanRow rows[ROWS_PER_BATCH];
    int rowCount = 0;
    do {
      ScanRow& row = rows[rowCount];
      row.lat = lat;
      row.parallel = MakeParallel(lat);
      ++rowCount;
      lat = lat + latStep;
      more = lat <= window.latMax;
    } while (more && rowCount < ROWS_PER_BATCH);
    FindLongitudeCrossingsOfRows(evaluation, bound, grid, rows, rowCount);
    FinishBisections(residual, rows, rowCount);
    for (int r = 0; r < rowCount; ++r) {
      LinePoint sample;
      if (MakeLinePoint(rows[r].lat, rows[r].crossings, sample)) {
        samples.push_back(sample);
      }
    }
  }
  return samples;
}

// FastScanLineOnGrid with the grid of the line exports: windows wider than
// about 100 degrees of longitude at 0.1 degree do not fit and are scanned by
// ScanLine. The grid (24 KiB) lives on the heap, so that the exports run on
// the small stacks of threads that callers create. Throws std::bad_alloc when
// it cannot be had.
template <class Residual>
PointList FastScanLine(const Residual& residual, const SearchBox& window, double latStep,
                       double lonStep) {
  // Not value-initialised: the grid is written before it is read.
  const std::unique_ptr<LongitudeGrid> grid(new LongitudeGrid);
  return FastScanLineOnGrid(residual, window, latStep, lonStep, *grid);
}

}  // namespace tuka

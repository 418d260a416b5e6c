// The shipped latitude sweep: the same samples, bit for bit, as ScanLine with
// FindLongitudeCrossings, computed with far fewer trigonometric calls and
// residual evaluations.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>
#include <vector>

#include "DLL_TUKA.h"
#include "doppler_bisections.h"
#include "grid_row.h"
#include "grid_row_sign_bound.h"
#include "grid_search.h"
#include "grid_value_bounds.h"
#include "longitude_grid.h"
#include "point_list.h"
#include "point_on_parallel.h"
#include "residual_variation_bound.h"
#include "row_bisections.h"
#include "scan_line.h"

namespace tuka {

// Latitudes whose searches, and then bisections, run together: two
// bisections each fill the points kernels' lanes.
inline constexpr int ROWS_PER_BATCH = POINT_LANES / 2;

// The search of each of `rows`, advanced in turn, one round of evaluation each, so that their
// independent chains of residuals overlap. No search reads another's state, and each makes its own
// steps in its own order, so each ends with the crossings and brackets it
// would have found alone.
// With `rowBounds`, each row's search passes over what its shared bounds clear.
template <class Residual, class Grid>
void FindLongitudeCrossingsOfRows(const GridEvaluation<Residual>& evaluation,
                                  const ResidualVariationBound& bound, const Grid& grid,
                                  ScanRow* rows, int rowCount,
                                  const RowValueBounds* rowBounds = nullptr) {
  GridSearch searches[ROWS_PER_BATCH];
  for (int r = 0; r < rowCount; ++r) {
    StartGridSearch(evaluation, bound, grid, rows[r], searches[r],
                    rowBounds != nullptr ? &rowBounds[r] : nullptr);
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

// The kernel that evaluates a scan's bisection midpoints together: the time
// difference's two square roots cost less one by one than gathered into
// registers; the Doppler residuals' divisions do not.
inline PointResidualsKernel BisectionPointsKernel(const GridRowResidual& row) {
  return row.kind == GridRowResidual::TimeDifference ? nullptr : SelectPointResidualsKernel();
}

// The crossings of a batch of rows whose latitudes and parallels are set
// (and, with `rowBounds`, their shared bounds): a sample for each latitude
// with a crossing, appended to `samples` in row order.
// `midpointBound`: how far a Doppler midpoint's estimate may lie from its
// residual (0: no estimates).
template <class Residual, class Grid>
void ScanRowBatch(const GridEvaluation<Residual>& evaluation, const ResidualVariationBound& bound,
                  PointResidualsKernel pointsKernel, const Grid& grid, ScanRow* rows, int rowCount,
                  const RowValueBounds* rowBounds, TrigTable& midpoints, PointList& samples,
                  double midpointBound = 0.0) {
  FindLongitudeCrossingsOfRows(evaluation, bound, grid, rows, rowCount, rowBounds);
  // The calibrated line's scans near a line (no bound) keep the plain steps.
  bool estimated = false;
  if constexpr (!std::is_same_v<Residual, TimeDifferenceResidual>) {
    if (std::is_same_v<Residual, SingleStarDopplerResidual> || midpointBound > 0.0) {
      FinishDopplerBisections(evaluation.residual, evaluation.row, pointsKernel, grid,
                              midpointBound, rows, rowCount, midpoints);
      estimated = true;
    }
  }
  if (!estimated) {
    FinishBisections(evaluation.residual, evaluation.row, pointsKernel, rows, rowCount, midpoints);
  }
  for (int r = 0; r < rowCount; ++r) {
    LinePoint sample;
    if (MakeLinePoint(rows[r].lat, rows[r].crossings, sample)) {
      samples.push_back(sample);
    }
  }
}

// The sweep of FastScanLineOnGrid on a laid grid: the same latitude running
// sum and the same per-latitude crossings. With `shared` (laid for this
// residual's satellites, window and steps), the parallels are its own, which
// have the same bits, and each search passes over what its bounds clear.
template <class Residual, class Grid>
PointList ScanRowsOnGrid(const Residual& residual, const SearchBox& window, double latStep,
                         const Grid& grid, TrigTable& midpoints,
                         const SharedLineScan<Grid>* shared) {
  PointList samples = CreatePointList();
  const ResidualVariationBound bound = VariationBound(residual);
  const GridRowResidual gridRow = GridRowResidualOf(residual);
  double estimateError = 0.0;
  // The single-satellite line only: the calibrated line's scans are shared,
  // whose bounds pass over most of what the sign kernel would, and with it
  // they measured slower.
  const GridRowSignKernel signKernel = gridRow.kind == GridRowResidual::SingleStarDoppler
                                           ? SelectGridRowSignKernel(estimateError)
                                           : nullptr;
  const double signBound = SignCertaintyBound(gridRow, estimateError);
  const GridEvaluation<Residual> evaluation{residual, gridRow, SelectGridRowKernel(),
                                            signBound > 0.0 ? signKernel : nullptr, signBound};
  const PointResidualsKernel pointsKernel = BisectionPointsKernel(evaluation.row);
  // How far a Doppler midpoint's estimate may lie from its residual.
  const double midpointBound = MidpointSignBound(gridRow, 0.5 * grid.largestStep * (1.0 + 0x1p-30));
  ResetTrigTable(midpoints);
  double lat = window.latMin;
  int rowIndex = 0;
  // The same latitudes as ScanLine's, ROWS_PER_BATCH at a time.
  bool more = true;
  while (more) {
    ScanRow rows[ROWS_PER_BATCH];
    RowValueBounds rowBounds[ROWS_PER_BATCH];
    int rowCount = 0;
    do {
      ScanRow& row = rows[rowCount];
      row.lat = lat;
      if (shared != nullptr) {
        row.parallel = shared->parallels[rowIndex];
        rowBounds[rowCount] = RowBoundsOf(*shared, rowIndex);
        PrefetchRow(*shared, rowBounds[rowCount]);
      } else {
        row.parallel = MakeParallel(lat);
      }
      ++rowIndex;
      ++rowCount;
      lat = lat + latStep;
      more = lat <= window.latMax;
    } while (more && rowCount < ROWS_PER_BATCH);
    ScanRowBatch(evaluation, bound, pointsKernel, grid, rows, rowCount,
                 shared != nullptr ? rowBounds : nullptr, midpoints, samples, midpointBound);
  }
  return samples;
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
  return ScanRowsOnGrid(residual, window, latStep, grid, grid.midpoints,
                        static_cast<const SharedLineScan<Grid>*>(nullptr));
}

// What FastScanLineOnGrid shares with every trace of `residual`'s
// satellites (and carrier) in `window` at these steps, whatever its
// measurements, for residuals whose SharesGeometry holds: the grid, the
// parallels, and the bounds of G, the residual with referenceTerm and
// measured 0, whose computed value is G itself. nullptr where the scan would
// not run on a Grid. Every point's G is computed once, with the bits of
// ResidualAt.
template <class Residual, class Grid>
std::unique_ptr<SharedLineScan<Grid>> ShareLineScan(const Residual& residual,
                                                    const SearchBox& window, double latStep,
                                                    double lonStep) {
  Residual geometry = residual;
  geometry.referenceTerm = 0.0;
  geometry.measured = 0.0;
  auto shared = std::make_unique<SharedLineScan<Grid>>();
  shared->geometry = GridRowResidualOf(geometry);
  shared->window = window;
  shared->latStep = latStep;
  shared->lonStep = lonStep;
  shared->grid = std::make_unique<Grid>();
  Grid& grid = *shared->grid;
  if (!SharesGeometry(shared->geometry) || !(window.latMin <= window.latMax) ||
      !(window.lonMax > window.lonMin) || !(lonStep > 0.0) ||
      !MakeLongitudeGrid(window.lonMin, window.lonMax, lonStep, grid)) {
    return nullptr;
  }
  const int points = grid.intervals + 1;
  int stride = 0;
  for (int level = 0; level < VALUE_BOUND_LEVELS; ++level) {
    shared->blocks[level] = ((points - 1) >> VALUE_BOUND_SHIFT[level]) + 1;
    stride += 2 * shared->blocks[level];
  }
  shared->rowStride = stride;
  // The latitudes of the sweep, as its running sum gives them.
  double lat = window.latMin;
  bool more = true;
  while (more) {
    shared->parallels.push_back(MakeParallel(lat));
    lat = lat + latStep;
    more = lat <= window.latMax;
  }
  // Arrays, not vectors of double, whose instantiations the library would
  // export.
  shared->bounds.reset(new double[shared->parallels.size() * static_cast<std::size_t>(stride)]);
  const std::unique_ptr<double[]> values(new double[static_cast<std::size_t>(points)]);
  const GridRowKernel kernel = SelectGridRowKernel();
  for (std::size_t row = 0; row < shared->parallels.size(); ++row) {
    const Parallel& parallel = shared->parallels[row];
    int done = 0;
    if (kernel != nullptr) {
      done =
          kernel(shared->geometry, parallel, grid.cosLambda, grid.sinLambda, points, values.get());
    }
    for (int k = done; k < points; ++k) {
      values[k] = ResidualAtGridPoint(geometry, grid, parallel, k);
    }
    WriteValueBounds(values.get(), points, shared->blocks,
                     shared->bounds.get() + row * static_cast<std::size_t>(stride));
  }
  return shared;
}

// FastScanLineOnGrid with `shared`'s grid, parallels and bounds, when they
// were laid for this residual's satellites, window and steps; the same
// samples bit for bit. `midpoints` is the trace's own.
template <class Residual, class Grid>
PointList FastScanLineShared(const Residual& residual, const SharedLineScan<Grid>& shared,
                             TrigTable& midpoints) {
  return ScanRowsOnGrid(residual, shared.window, shared.latStep, *shared.grid, midpoints, &shared);
}

// FastScanLineOnGrid with the grid of the line exports: windows wider than
// about 100 degrees of longitude at 0.1 degree do not fit and are scanned by
// ScanLine. The grid (30 KiB) lives on the heap, so that the exports run on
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

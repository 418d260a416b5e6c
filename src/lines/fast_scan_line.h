// The shipped latitude sweep: the same samples, bit for bit, as ScanLine with
// FindLongitudeCrossings, computed with far fewer trigonometric calls and
// residual evaluations.
#pragma once

#include <memory>

#include "DLL_TUKA.h"
#include "grid_row.h"
#include "grid_search.h"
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
  // The time difference's two square roots cost less one by one than
  // gathered into registers; the Doppler residuals' divisions do not.
  const PointResidualsKernel pointsKernel = evaluation.row.kind == GridRowResidual::TimeDifference
                                                ? nullptr
                                                : SelectPointResidualsKernel();
  ResetTrigTable(grid.midpoints);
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
    FinishBisections(residual, evaluation.row, pointsKernel, rows, rowCount, grid.midpoints);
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

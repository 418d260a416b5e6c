// A shared line scan traced only at the latitudes whose crossings can come
// near another line: what a fix needs of its line A when its candidates are
// close pairs (see FixTwoStarNearCrossings).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "DLL_TUKA.h"
#include "fast_scan_line.h"
#include "find_longitude_crossings.h"
#include "grid_value_bounds.h"

namespace tuka {

// The grid points a .. b (inclusive) of one row.
struct GridPointRange {
  int first;
  int last;
};

// The first grid point east of `lon` (intervals + 1 when none is): a guess
// from the step, then walked to the exact answer along the ascending grid.
template <class Grid>
int FirstGridPointEastOf(const Grid& grid, double lonStep, double lon) {
  const int points = grid.intervals + 1;
  const double guess = std::floor((lon - grid.lon[0]) / lonStep);
  int i = guess > 0.0 ? (guess < points ? static_cast<int>(guess) : points) : 0;
  while (i > 0 && grid.lon[i - 1] > lon) --i;
  while (i < points && grid.lon[i] <= lon) ++i;
  return i;
}

// The grid points of every interval [lon[k], lon[k + 1]] that meets
// [lonLow, lonHigh], and of one more interval on each side: a crossing of
// any other interval (a grid point or a bisection midpoint inside it) lies a
// whole grid step beyond lonLow or lonHigh, which covers their rounding.
template <class Grid>
GridPointRange GridPointsNear(const Grid& grid, double lonStep, double lonLow, double lonHigh) {
  return {std::max(0, FirstGridPointEastOf(grid, lonStep, lonLow) - 2),
          std::min(grid.intervals, FirstGridPointEastOf(grid, lonStep, lonHigh) + 1)};
}

// Whether every grid point of `range` provably has one strict sign (the
// bounds clear it), so that no interval between them holds a crossing.
inline bool RangeHasOneSign(const RowValueBounds& bounds, const GridRowResidual& row,
                            GridPointRange range) {
  if (range.first > range.last) {
    return true;
  }
  for (const bool positive : {true, false}) {
    if (OneSignReach(bounds, row, range.first - 1, range.last, positive) == range.last) {
      return true;
    }
  }
  return false;
}

// A latitude kept by ScanRowsNearLine. (Records of the library's own, not
// vectors of int or double, whose instantiations the library would export.)
struct NearRow {
  int index;   // in the shared scan's rows
  double lat;  // degrees, as the sweep's running sum gives it
};

// Longitudes, degrees, around another line's sample.
struct LongitudeWindow {
  double least;
  double greatest;
};

// The samples of FastScanLineShared(residual, shared, midpoints), bit for
// bit, at every latitude that can have a crossing within `reach` degrees of
// a sample of `other` (ascending in latitude) as PairDistance measures it;
// the other latitudes are left out. A latitude is left out when, for every
// sample of `other` whose computed latitude difference is below `reach`,
// and each of its longitudes, the grid points around [lon - reach, lon +
// reach] provably have one strict sign. Then every crossing the full scan
// would find there lies farther than `reach` in longitude, or in latitude,
// from every sample of `other`, and since the pair distance
// sqrt(fl(dLat^2) + fl(dLon^2)), rounded, is at least |dLat| and |dLon| (see
// LatitudesFarApart), every pair it makes with `other` is at least `reach`
// apart. The latitudes kept are scanned exactly as FastScanLineShared does.
template <class Residual, class Grid>
PointList ScanRowsNearLine(const Residual& residual, const SharedLineScan<Grid>& shared,
                           const LinePoint* other, std::int32_t otherCount, double reach,
                           TrigTable& midpoints) {
  const GridRowResidual trialRow = GridRowResidualOf(residual);
  const Grid& grid = *shared.grid;
  std::vector<NearRow> kept;
  std::vector<LongitudeWindow> windows;
  double lat = shared.window.latMin;
  std::int32_t firstOther = 0;
  for (int rowIndex = 0; rowIndex < static_cast<int>(shared.parallels.size()); ++rowIndex) {
    // fl(lat - otherLat) only grows with lat, so a sample this far south
    // stays so for every later latitude.
    while (firstOther < otherCount && lat - other[firstOther].lat >= reach) {
      ++firstOther;
    }
    windows.clear();
    for (std::int32_t i = firstOther; i < otherCount; ++i) {
      const LinePoint& b = other[i];
      if (!(std::fabs(lat - b.lat) < reach)) {
        if (b.lat - lat >= reach) break;
        continue;
      }
      // A second longitude of NO_CROSSING makes no pairing, and one that is
      // not finite no distance below any best.
      const double lons[2] = {b.lon1, b.lon2};
      for (int j = 0; j < (b.lon2 == NO_CROSSING ? 1 : 2); ++j) {
        if (std::isfinite(lons[j])) {
          windows.push_back({lons[j] - reach, lons[j] + reach});
        }
      }
    }
    // Overlapping windows merged, each stretch of the row checked once.
    std::sort(windows.begin(), windows.end(),
              [](const LongitudeWindow& a, const LongitudeWindow& b) { return a.least < b.least; });
    const RowValueBounds bounds = RowBoundsOf(shared, rowIndex);
    bool near = false;
    for (std::size_t w = 0; w < windows.size() && !near;) {
      double high = windows[w].greatest;
      std::size_t next = w + 1;
      while (next < windows.size() && windows[next].least <= high) {
        high = std::max(high, windows[next].greatest);
        ++next;
      }
      near = !RangeHasOneSign(bounds, trialRow,
                              GridPointsNear(grid, shared.lonStep, windows[w].least, high));
      w = next;
    }
    if (near) {
      kept.push_back({rowIndex, lat});
    }
    lat = lat + shared.latStep;
  }

  PointList samples = CreatePointList();
  const ResidualVariationBound bound = VariationBound(residual);
  const GridEvaluation<Residual> evaluation{residual, trialRow, SelectGridRowKernel()};
  const PointResidualsKernel pointsKernel = BisectionPointsKernel(evaluation.row);
  ResetTrigTable(midpoints);
  for (std::size_t start = 0; start < kept.size(); start += ROWS_PER_BATCH) {
    ScanRow rows[ROWS_PER_BATCH];
    RowValueBounds rowBounds[ROWS_PER_BATCH];
    const int rowCount =
        static_cast<int>(std::min<std::size_t>(ROWS_PER_BATCH, kept.size() - start));
    for (int r = 0; r < rowCount; ++r) {
      rows[r].lat = kept[start + r].lat;
      rows[r].parallel = shared.parallels[kept[start + r].index];
      rowBounds[r] = RowBoundsOf(shared, kept[start + r].index);
      PrefetchRow(shared, rowBounds[r]);
    }
    ScanRowBatch(evaluation, bound, pointsKernel, grid, rows, rowCount, rowBounds, midpoints,
                 samples);
  }
  return samples;
}

}  // namespace tuka

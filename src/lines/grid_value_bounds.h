// What a trace's scan shares with every trace of the same satellites in the
// same window: the latitudes, their parallels, the longitude grid, and for
// blocks of grid points the least and greatest computed value of the part of
// the residual that does not depend on the measurements.
#pragma once

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "DLL_TUKA.h"
#include "grid_row.h"
#include "point_on_parallel.h"

namespace tuka {

// Block sizes: 8, 64 and 512 grid points.
inline constexpr int VALUE_BOUND_LEVELS = 3;
inline constexpr int VALUE_BOUND_SHIFT[VALUE_BOUND_LEVELS] = {3, 6, 9};

// The residuals a trace can share this for are (G(X) - referenceTerm) -
// measured, G depending only on the satellites (and the carrier). Rounding
// is monotone, so for every computed G between low and high the computed
// residual lies between those of low and high: when both have one strict
// sign, so has the residual at every point of the block, whatever the
// measurements.
inline double ResidualOfGeometry(const GridRowResidual& row, double g) {
  return (g - row.referenceTerm) - row.measured;
}

// Both the residual kinds whose residual is ResidualOfGeometry of its G.
inline bool SharesGeometry(const GridRowResidual& row) {
  return row.kind == GridRowResidual::TimeDifference ||
         row.kind == GridRowResidual::CalibratedDoppler;
}

// For one trace's residual kind, satellites, window and steps.
template <class Grid>
struct SharedLineScan {
  GridRowResidual geometry;  // the residual with referenceTerm and measured 0
  SearchBox window;
  double latStep;
  double lonStep;
  std::unique_ptr<Grid> grid;        // its midpoints table is not used
  std::vector<Parallel> parallels;   // MakeParallel of each
  int blocks[VALUE_BOUND_LEVELS];    // per row and level
  int rowStride;                     // doubles per row: low and high of every block of every level
  std::unique_ptr<double[]> bounds;  // per row, per level, per block: low then high; NaN: none
};

// Writes the bounds of a row of `points` values: for each level, low then
// high of every block. A NaN anywhere in the row leaves NaN everywhere, which
// clears nothing.
inline void WriteValueBounds(const double* values, int points, const int blocks[VALUE_BOUND_LEVELS],
                             double* out) {
  bool finite = true;
  for (int k = 0; k < points; ++k) {
    finite = finite && !std::isnan(values[k]);
  }
  const double* source = values;
  int sourceCount = points;
  int sourceStride = 1;  // doubles between the lows of the level below (1: the values themselves)
  for (int level = 0; level < VALUE_BOUND_LEVELS; ++level) {
    const int per = level == 0 ? 1 << VALUE_BOUND_SHIFT[0]
                               : 1 << (VALUE_BOUND_SHIFT[level] - VALUE_BOUND_SHIFT[level - 1]);
    for (int j = 0; j < blocks[level]; ++j) {
      const int first = j * per;
      const int end = first + per < sourceCount ? first + per : sourceCount;
      double low = source[first * sourceStride];
      double high = source[first * sourceStride + (sourceStride == 1 ? 0 : 1)];
      for (int i = first + 1; i < end; ++i) {
        const double l = source[i * sourceStride];
        const double h = source[i * sourceStride + (sourceStride == 1 ? 0 : 1)];
        low = l < low ? l : low;
        high = h > high ? h : high;
      }
      out[2 * j] = finite ? low : NAN;
      out[2 * j + 1] = finite ? high : NAN;
    }
    source = out;
    sourceCount = blocks[level];
    sourceStride = 2;
    out += 2 * blocks[level];
  }
}

// The bounds of one row.
struct RowValueBounds {
  const double* levels[VALUE_BOUND_LEVELS];
};

template <class Grid>
RowValueBounds RowBoundsOf(const SharedLineScan<Grid>& shared, int rowIndex) {
  RowValueBounds row;
  const double* p = shared.bounds.get() + static_cast<std::size_t>(rowIndex) * shared.rowStride;
  for (int level = 0; level < VALUE_BOUND_LEVELS; ++level) {
    row.levels[level] = p;
    p += 2 * shared.blocks[level];
  }
  return row;
}

// Asks for the row's coarser bounds ahead of its search, whose loads would
// otherwise wait on each other.
template <class Grid>
void PrefetchRow(const SharedLineScan<Grid>& shared, const RowValueBounds& row) {
#if defined(__GNUC__)
  constexpr int LINE_DOUBLES = 8;
  for (int level = 1; level < VALUE_BOUND_LEVELS; ++level) {
    for (int i = 0; i < 2 * shared.blocks[level]; i += LINE_DOUBLES) {
      __builtin_prefetch(row.levels[level] + i);
    }
  }
#else
  (void)shared;
  (void)row;
#endif
}

// Whether every point of block j at `level` provably has the strict sign
// `positive` for the residual `row`.
inline bool BlockHasSign(const RowValueBounds& bounds, const GridRowResidual& row, int level, int j,
                         bool positive) {
  const double* b = bounds.levels[level] + 2 * j;
  return positive ? ResidualOfGeometry(row, b[0]) > 0.0 : ResidualOfGeometry(row, b[1]) < 0.0;
}

// The last grid point q (k <= q <= last) such that every point k + 1 .. q
// provably has the strict sign `positive`.
inline int OneSignReach(const RowValueBounds& bounds, const GridRowResidual& row, int k, int last,
                        bool positive) {
  int p = k + 1;
  while (p <= last) {
    bool advanced = false;
    for (int level = VALUE_BOUND_LEVELS - 1; level >= 0; --level) {
      const int j = p >> VALUE_BOUND_SHIFT[level];
      if (BlockHasSign(bounds, row, level, j, positive)) {
        p = (j + 1) << VALUE_BOUND_SHIFT[level];
        advanced = true;
        break;
      }
    }
    if (!advanced) break;
  }
  return (p <= last ? p : last + 1) - 1;
}

inline bool SameBits(const double* a, const double* b, int count) {
  return std::memcmp(a, b, sizeof(double) * static_cast<std::size_t>(count)) == 0;
}

// Whether `shared` was laid for this residual's kind, satellites (and
// carrier), this window and these steps, bit for bit.
template <class Grid>
bool SharedScanFits(const SharedLineScan<Grid>& shared, const GridRowResidual& row,
                    const SearchBox& window, double latStep, double lonStep) {
  const GridRowResidual& g = shared.geometry;
  const double steps[2] = {latStep, lonStep};
  const double sharedSteps[2] = {shared.latStep, shared.lonStep};
  const double box[4] = {window.lonMin, window.lonMax, window.latMin, window.latMax};
  const double sharedBox[4] = {shared.window.lonMin, shared.window.lonMax, shared.window.latMin,
                               shared.window.latMax};
  return SharesGeometry(row) && row.kind == g.kind && SameBits(row.a, g.a, 3) &&
         SameBits(row.b, g.b, 3) && SameBits(row.velocityA, g.velocityA, 3) &&
         SameBits(row.velocityB, g.velocityB, 3) && SameBits(&row.f, &g.f, 1) &&
         SameBits(steps, sharedSteps, 2) && SameBits(box, sharedBox, 4);
}

}  // namespace tuka

// The three line traces of the exports, with the same residuals, steps, scan
// frame and fast scan, over a window of the caller's: one that may be far
// wider than the exports' own.
#pragma once

#include "DLL_TUKA.h"
#include "fast_scan_line.h"
#include "point_list.h"
#include "scenario/scenario.h"

namespace tuka_tool {

// Room for the widest window the tool lays: 360 degrees of longitude at
// 0.1 degree is 3601 grid points, plus the last interval past lonMax. The
// grid (96 KiB) lives on the heap, so tracing stays cheap on the small stacks
// of worker threads.
inline constexpr int WIDE_LONGITUDE_GRID_CAPACITY = 4096;
using WideLongitudeGrid = tuka::LongitudeGridOf<WIDE_LONGITUDE_GRID_CAPACITY>;

// TwoStar_SCX's residual and steps, scanned over `window`.
tuka::PointList TraceTimeDifferenceIn(const TwoSatelliteMeasurements& m, const SearchBox& window);

// TwoStar_PCX's residual and steps, scanned over `window`.
tuka::PointList TraceFrequencyDifferenceIn(const TwoSatelliteMeasurements& m,
                                           const SearchBox& window);

// SingleStar_PCX's residual and steps for the epochs `a` and `b`, scanned
// over `window`: `fdoa` the measured frequency difference (Hz), `freq` the
// carrier (Hz).
tuka::PointList TraceSingleSatelliteIn(const SatState& a, const SatState& b, double fdoa,
                                       double freq, const SearchBox& window);

}  // namespace tuka_tool

// One line trace: window, sweep and collection, shared by the three line
// exports; only the residual and the settings differ.
#pragma once

#include <memory>

#include "DLL_TUKA.h"
#include "fast_scan_line.h"
#include "geodetic_conversion.h"
#include "line_scan_settings.h"
#include "line_window.h"
#include "point_list.h"
#include "scan_line.h"
#include "scan_window.h"

namespace tuka {

// Writes the window around the sub-satellite points of `first` and `second`
// to `box` before anything else can fail, then scans it. `box` is never
// read.
inline SearchBox WriteTraceWindow(const SatState& first, const SatState& second,
                                  const LineScanSettings& settings, SearchBox& box) {
  const GeoPoint firstPoint = SubSatellitePoint(first);
  const GeoPoint secondPoint = SubSatellitePoint(second);
  const SearchBox window = LineWindow(firstPoint, secondPoint, settings.halfWidth);
  box = window;
  return window;
}

// The shipped trace.
template <class Residual>
PointList TraceLine(const SatState& first, const SatState& second, const LineScanSettings& settings,
                    const Residual& residual, SearchBox& box) {
  const SearchBox window = WriteTraceWindow(first, second, settings, box);
  return FastScanLine(residual, window, settings.latStep, settings.lonStep);
}

// The trace in the window that `scanWindow` lays; written to `box` before
// anything else can fail, and never read from it. The specified window is
// TraceLine, bit for bit and allocation for allocation. Any other is
// scanned on a WideLongitudeGrid with the same residual and steps (so at the
// specified half-width it gives the same samples too), on the window's shared
// scan where it fits, which gives the same samples again. The grid (102 KiB)
// lives on the heap, so tracing stays cheap on the small stacks of worker
// threads.
template <class Residual>
PointList TraceLineIn(const SatState& first, const SatState& second,
                      const LineScanSettings& settings, const Residual& residual,
                      const ScanWindow& scanWindow, SearchBox& box) {
  if (scanWindow.kind == ScanWindowKind::Specified) {
    return TraceLine(first, second, settings, residual, box);
  }
  if (scanWindow.kind == ScanWindowKind::HalfWidth) {
    box = LineWindow(SubSatellitePoint(first), SubSatellitePoint(second), scanWindow.halfWidth_deg);
  } else {
    box = scanWindow.given;
  }
  const SearchBox window = box;
  if (scanWindow.shared != nullptr &&
      SharedScanFits(*scanWindow.shared, GridRowResidualOf(residual), window, settings.latStep,
                     settings.lonStep)) {
    const auto midpoints = std::make_unique<TrigTable>();
    return FastScanLineShared(residual, *scanWindow.shared, *midpoints);
  }
  const auto grid = std::make_unique<WideLongitudeGrid>();
  return FastScanLineOnGrid(residual, window, settings.latStep, settings.lonStep, *grid);
}

// The plain trace, one residual per grid point and midpoint, that the
// shipped one is checked against.
template <class Residual>
PointList PlainTraceLine(const SatState& first, const SatState& second,
                         const LineScanSettings& settings, const Residual& residual,
                         SearchBox& box) {
  const SearchBox window = WriteTraceWindow(first, second, settings, box);
  return ScanLine(residual, window, settings.latStep, settings.lonStep);
}

}  // namespace tuka

// One line trace: window, sweep and collection, shared by the three line
// exports; only the residual and the settings differ.
#pragma once

#include "DLL_TUKA.h"
#include "fast_scan_line.h"
#include "geodetic_conversion.h"
#include "line_scan_settings.h"
#include "line_window.h"
#include "point_list.h"
#include "scan_line.h"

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

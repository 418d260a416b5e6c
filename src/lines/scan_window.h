// How a line trace lays its window: as the exports do, at another
// half-width around the same centre, or a window given by the caller (the
// tool's region seen by every satellite, say).
#pragma once

#include "DLL_TUKA.h"

namespace tuka {

template <int Capacity>
struct LongitudeGridOf;
template <class Grid>
struct SharedLineScan;

// Room for the widest window a caller may give: 360 degrees of longitude at
// 0.1 degree is 3601 grid points, plus the last interval past lonMax.
inline constexpr int WIDE_LONGITUDE_GRID_CAPACITY = 4096;
using WideLongitudeGrid = LongitudeGridOf<WIDE_LONGITUDE_GRID_CAPACITY>;
using SharedWideScan = SharedLineScan<WideLongitudeGrid>;

enum class ScanWindowKind {
  Specified,  // the exports' own: the line's scan settings' half-width around the centre
  HalfWidth,  // halfWidth_deg around the same centre
  Given,      // `given`, as it is
};

struct ScanWindow {
  ScanWindowKind kind = ScanWindowKind::Specified;
  double halfWidth_deg = 0.0;  // HalfWidth only
  SearchBox given{};           // Given only
  // HalfWidth and Given: what traces of the same satellites in the same
  // window share (ShareTimeDifferenceScan, say), used when it was laid for
  // this trace's satellites, window and steps; nullptr for none.
  const SharedWideScan* shared = nullptr;
};

inline constexpr ScanWindow SPECIFIED_SCAN_WINDOW{};

// The windows of a fix's two lines: line A (the time-difference line, or
// epochs 0-1) and line B (the frequency-difference line, or epochs 0-2).
struct FixScanWindows {
  ScanWindow lineA;
  ScanWindow lineB;
};

inline constexpr FixScanWindows SPECIFIED_FIX_WINDOWS{};

}  // namespace tuka

// How a line trace lays its window: as the exports do, at another
// half-width around the same centre, or a window given by the caller (the
// tool's region seen by every satellite, say).
#pragma once

#include "DLL_TUKA.h"

namespace tuka {

enum class ScanWindowKind {
  Specified,  // the exports' own: the line's scan settings' half-width around the centre
  HalfWidth,  // halfWidth_deg around the same centre
  Given,      // `given`, as it is
};

struct ScanWindow {
  ScanWindowKind kind = ScanWindowKind::Specified;
  double halfWidth_deg = 0.0;  // HalfWidth only
  SearchBox given{};           // Given only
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

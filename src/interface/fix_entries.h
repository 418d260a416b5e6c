// The two fixes as the exports run them, in windows of the caller's choice,
// with their lines: each enters the default floating-point environment,
// traces both lines with the line entries, and runs the fix frame. The fix
// exports are these at SPECIFIED_FIX_WINDOWS, keeping no lines.
#pragma once

#include <cstdint>

#include "DLL_TUKA.h"
#include "fix_frame.h"
#include "scan_window.h"

namespace tuka {

// The arguments of TwoStar_DTFO_DW.
struct TwoStarFixInputs {
  SatState sat1;
  SatState sat2;
  GeoPoint refStation;
  double tdoaTarget_s;
  double fdoaTarget_hz;
  double tdoaRef_s;
  double fdoaRef_hz;
  double freqTarget_hz;
  double freqRef_hz;
};

// The arguments of SingleStar_DFO_DW: one satellite at three epochs.
struct SingleStarFixInputs {
  SatState s0;
  SatState s1;
  SatState s2;
  double fdoa01_hz;
  double fdoa02_hz;
  double freq_hz;
};

// A fix's lines as it traced them: line A (time difference, or epochs 0-1)
// and line B (frequency difference, or epochs 0-2), each with the window it
// scanned. The arrays are released with the record.
struct FixLines {
  SearchBox windowA{};
  SearchBox windowB{};
  FrameLines lines;
};

// Writes `box` as the export does (the window of each line before it is
// traced, so that it is left holding line B's) and `result`; with `kept`,
// the two lines and their windows go there instead of being released. On
// std::bad_alloc nothing is leaked and box holds the window of the trace
// that failed.
void FixTwoStar(const TwoStarFixInputs& in, const FixScanWindows& windows, SearchBox& box,
                FixResult& result, FixLines* kept);

void FixSingleStar(const SingleStarFixInputs& in, const FixScanWindows& windows, SearchBox& box,
                   FixResult& result, FixLines* kept);

}  // namespace tuka

// The two-satellite fix of the fix entry, computed from line A's latitudes
// near line B alone, for the many fixes of a run that share both lines'
// scans (the trials of a Monte Carlo run).
#pragma once

#include "DLL_TUKA.h"
#include "fix_entries.h"
#include "scan_window.h"

namespace tuka {

// FixTwoStar's result, bit for bit, when both windows are given with shared
// scans that fit their lines and the lines come within SECOND_FIX_LIMIT of
// each other; then returns true. Otherwise returns false with `result`
// unwritten, and the caller runs FixTwoStar.
//
// Line B is traced whole; line A only at the latitudes that can have a
// crossing within SECOND_CANDIDATE_SEARCH_START of line B
// (ScanRowsNearLine), every pair of the others being at least that far
// apart. When the closest pair of these is at most SECOND_FIX_LIMIT apart,
// it is the closest pair of the whole lines and the first of its equals in
// their order (the pairs left out are farther), so the first candidate is
// the same; the second is the same too, since every pair that its search
// can take (at most SECOND_FIX_LIMIT apart) is among them, and the frame
// refines it only then.
bool FixTwoStarNearCrossings(const TwoStarFixInputs& in, const FixScanWindows& windows,
                             FixResult& result);

}  // namespace tuka

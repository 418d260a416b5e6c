/*
 * Runs the two-satellite and the single-satellite fix by wrapping each one's measurements in three
 * closures for RunFixFrame: two that trace a line and one that refines a candidate in place. The
 * closures borrow the inputs, the windows and the box by reference, so they are good only while
 * the call lasts. Both traces write to the same box, so a caller who keeps the lines gets line A's
 * window copied between the traces and line B's after the frame.
 */
#include "fix_entries.h"

#include "default_float_environment.h"
#include "line_entries.h"
#include "refine_fix.h"

namespace tuka {

void FixTwoStar(const TwoStarFixInputs& in, const FixScanWindows& windows, SearchBox& box,
                FixResult& result, FixLines* kept) {
  // The line entries open scopes of their own inside this one; it covers the refinement and the
  // frame's arithmetic between them.
  const DefaultFloatEnvironmentScope floatEnvironment;
  const auto traceTimeDifference = [&](LinePoint** points, std::int32_t* count) {
    TraceTimeDifferenceLine(in.sat1, in.sat2, in.refStation, in.tdoaTarget_s, in.tdoaRef_s,
                            windows.lineA, box, points, count);
    // Taken as soon as line A is traced, because line B's trace overwrites box.
    if (kept != nullptr) kept->windowA = box;
  };
  const auto traceFrequencyDifference = [&](LinePoint** points, std::int32_t* count) {
    TraceFrequencyDifferenceLine(in.sat1, in.sat2, in.refStation, in.fdoaTarget_hz, in.fdoaRef_hz,
                                 in.freqTarget_hz, in.freqRef_hz, windows.lineB, box, points,
                                 count);
  };
  const auto refine = [&](GeoPoint& candidate) {
    RefineTwoStarFix(in.sat1, in.sat2, in.refStation, in.tdoaTarget_s, in.fdoaTarget_hz,
                     in.tdoaRef_s, in.fdoaRef_hz, in.freqTarget_hz, in.freqRef_hz, candidate);
  };
  FrameLines* const keptLines = kept != nullptr ? &kept->lines : nullptr;
  RunFixFrame(traceTimeDifference, traceFrequencyDifference, refine, result, SHIPPED_SEARCHES,
              keptLines);
  // Reached only when the frame returns: after an exception windowB keeps its earlier value.
  if (kept != nullptr) kept->windowB = box;
}

void FixSingleStar(const SingleStarFixInputs& in, const FixScanWindows& windows, SearchBox& box,
                   FixResult& result, FixLines* kept) {
  const DefaultFloatEnvironmentScope floatEnvironment;
  // The second trace overwrites box: it is left holding the window of s0, s2.
  const auto traceEpochs01 = [&](LinePoint** points, std::int32_t* count) {
    // Epoch s0 is common to both lines; this one pairs it with s1, the other with s2.
    TraceEpochPairLine(in.s0, in.s1, in.fdoa01_hz, in.freq_hz, windows.lineA, box, points, count);
    if (kept != nullptr) kept->windowA = box;
  };
  const auto traceEpochs02 = [&](LinePoint** points, std::int32_t* count) {
    TraceEpochPairLine(in.s0, in.s2, in.fdoa02_hz, in.freq_hz, windows.lineB, box, points, count);
  };
  const auto refine = [&](GeoPoint& candidate) {
    RefineSingleStarFix(in.s0, in.s1, in.s2, in.fdoa01_hz, in.fdoa02_hz, in.freq_hz, candidate);
  };
  FrameLines* const keptLines = kept != nullptr ? &kept->lines : nullptr;
  RunFixFrame(traceEpochs01, traceEpochs02, refine, result, SHIPPED_SEARCHES, keptLines);
  if (kept != nullptr) kept->windowB = box;
}

}  // namespace tuka

/*
 * Computes a two-satellite fix from scans prepared in advance. It checks that both scans fit,
 * traces line B whole, scans line A only near line B, and passes both point lists to the fix frame
 * if their closest pair is near enough. Each test that fails returns false before result is
 * touched, which leaves the caller free to run the full fix.
 */
#include "fix_near_crossings.h"

#include <memory>
#include <utility>

#include "calibrated_doppler_residual.h"
#include "closest_pair_search.h"
#include "coarse_intersection.h"
#include "default_float_environment.h"
#include "fast_scan_line.h"
#include "fix_constants.h"
#include "fix_frame.h"
#include "geodetic_conversion.h"
#include "hand_over_line.h"
#include "line_scan_settings.h"
#include "near_line_scan.h"
#include "refine_fix.h"
#include "time_difference_residual.h"

namespace tuka {
namespace {

// The kind and null tests come first, since the short circuit guards the dereference of
// window.shared. The grid steps are passed on too, so that the scan is checked against the steps
// of this line.
bool SharedFits(const ScanWindow& window, const GridRowResidual& row,
                const LineScanSettings& settings) {
  return window.kind == ScanWindowKind::Given && window.shared != nullptr &&
         SharedScanFits(*window.shared, row, window.given, settings.latStep, settings.lonStep);
}

}  // namespace

bool FixTwoStarNearCrossings(const TwoStarFixInputs& in, const FixScanWindows& windows,
                             FixResult& result) {
  const DefaultFloatEnvironmentScope floatEnvironment;
  // The residuals of TraceTimeDifferenceLine and TraceFrequencyDifferenceLine.
  const EcefPoint reference = GeodeticToEcef(in.refStation);
  const TimeDifferenceResidual timeDifference =
      MakeTimeDifferenceResidual(in.sat1, in.sat2, reference, in.tdoaTarget_s, in.tdoaRef_s);
  const CalibratedDopplerResidual frequencyDifference =
      MakeCalibratedDopplerResidual(in.sat1, in.sat2, reference, in.fdoaTarget_hz, in.fdoaRef_hz,
                                    in.freqTarget_hz, in.freqRef_hz);
  if (!SharedFits(windows.lineA, GridRowResidualOf(timeDifference), TIME_DIFFERENCE_SCAN) ||
      !SharedFits(windows.lineB, GridRowResidualOf(frequencyDifference),
                  FREQUENCY_DIFFERENCE_SCAN)) {
    return false;
  }
  // Both scans use this one table, and the unique_ptr frees it on every return.
  const auto midpoints = std::make_unique<TrigTable>();
  PointList lineB = FastScanLineShared(frequencyDifference, *windows.lineB.shared, *midpoints);
  const auto countB = static_cast<std::int32_t>(lineB.size());
  if (!AscendingLatitudes(lineB.data(), countB)) {
    return false;
  }
  PointList lineA = ScanRowsNearLine(timeDifference, *windows.lineA.shared, lineB.data(), countB,
                                     SECOND_CANDIDATE_SEARCH_START, *midpoints);
  const auto countA = static_cast<std::int32_t>(lineA.size());
  GeoPoint closest{};
  // The empty lines are ruled out before CoarseIntersection runs. The negated comparison also
  // turns a NaN distance into a return of false, which a plain > would let through. Only the
  // distance is used here; closest is dropped.
  if (countA == 0 || countB == 0 ||
      !(CoarseIntersection(lineA.data(), countA, lineB.data(), countB, closest) <=
        SECOND_FIX_LIMIT)) {
    return false;
  }
  // The closure holds the list by reference and moves from it when called, so it can deliver its
  // line only once, and lineA and lineB must outlive the frame.
  const auto hand = [](PointList& line) {
    return [&line](LinePoint** points, std::int32_t* count) {
      HandOverLine(std::move(line), points, count);
    };
  };
  const auto refine = [&](GeoPoint& candidate) {
    RefineTwoStarFix(in.sat1, in.sat2, in.refStation, in.tdoaTarget_s, in.fdoaTarget_hz,
                     in.tdoaRef_s, in.fdoaRef_hz, in.freqTarget_hz, in.freqRef_hz, candidate);
  };
  // The first write to result, past every return of false.
  RunFixFrame(hand(lineA), hand(lineB), refine, result);
  return true;
}

}  // namespace tuka

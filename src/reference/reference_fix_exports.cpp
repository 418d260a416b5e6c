/*
 * Computes fixes by giving RunFixFrame two line traces, a refinement and a pair of coarse
 * searches. Each export only binds its inputs into lambdas; control then passes to the frame,
 * which gets the result record to fill. The lambdas hold references to the parameters, so they
 * must not outlive the call.
 */
#include "fix_frame.h"
#include "reference_exports.h"
#include "refine_fix.h"

namespace tuka {
namespace reference {

namespace {
// Both names resolve to the searches of this namespace, which hide those of the same name in tuka.
constexpr CoarseSearches PLAIN_SEARCHES = {CoarseIntersection, CoarseIntersectionOutside};
}  // namespace

void TwoStar_DTFO_DW(const SatState* sat1, const SatState* sat2, const GeoPoint* refStation,
                     SearchBox* box, double tdoaTarget, double fdoaTarget, double tdoaRef,
                     double fdoaRef, double freqTarget, double freqRef, FixResult* result) {
  const auto traceTimeDifference = [&](LinePoint** points, std::int32_t* count) {
    // The qualifier is needed: the records are global types, so an unqualified call would also
    // find the global TwoStar_SCX and be ambiguous.
    reference::TwoStar_SCX(sat1, sat2, refStation, box, tdoaTarget, tdoaRef, points, count);
  };
  const auto traceFrequencyDifference = [&](LinePoint** points, std::int32_t* count) {
    reference::TwoStar_PCX(sat1, sat2, refStation, box, fdoaTarget, fdoaRef, freqTarget, freqRef,
                           points, count);
  };
  const auto refine = [&](GeoPoint& candidate) {
    RefineTwoStarFix(*sat1, *sat2, *refStation, tdoaTarget, fdoaTarget, tdoaRef, fdoaRef,
                     freqTarget, freqRef, candidate);
  };
  RunFixFrame(traceTimeDifference, traceFrequencyDifference, refine, *result, PLAIN_SEARCHES);
}

void SingleStar_DFO_DW(const SatState* s0, const SatState* s1, const SatState* s2, SearchBox* box,
                       double fdoa01, double fdoa02, double freq, FixResult* result) {
  const auto traceEpochs01 = [&](LinePoint** points, std::int32_t* count) {
    reference::SingleStar_PCX(s0, s1, box, fdoa01, freq, points, count);
  };
  const auto traceEpochs02 = [&](LinePoint** points, std::int32_t* count) {
    // Epoch 0 is common to both lines; fdoa02 belongs to s0 and s2.
    reference::SingleStar_PCX(s0, s2, box, fdoa02, freq, points, count);
  };
  const auto refine = [&](GeoPoint& candidate) {
    RefineSingleStarFix(*s0, *s1, *s2, fdoa01, fdoa02, freq, candidate);
  };
  RunFixFrame(traceEpochs01, traceEpochs02, refine, *result, PLAIN_SEARCHES);
}

}  // namespace reference
}  // namespace tuka

#include <cstdint>

#include "DLL_TUKA.h"
#include "default_float_environment.h"
#include "fix_frame.h"
#include "refine_fix.h"

extern "C" DLL_TUKA_API void TwoStar_DTFO_DW(const SatState* sat1, const SatState* sat2,
                                             const GeoPoint* refStation, SearchBox* box,
                                             double tdoaTarget, double fdoaTarget, double tdoaRef,
                                             double fdoaRef, double freqTarget, double freqRef,
                                             FixResult* result) {
  using namespace tuka;
  const DefaultFloatEnvironmentScope floatEnvironment;
  const auto traceTimeDifference = [&](LinePoint** points, std::int32_t* count) {
    TwoStar_SCX(sat1, sat2, refStation, box, tdoaTarget, tdoaRef, points, count);
  };
  const auto traceFrequencyDifference = [&](LinePoint** points, std::int32_t* count) {
    TwoStar_PCX(sat1, sat2, refStation, box, fdoaTarget, fdoaRef, freqTarget, freqRef, points,
                count);
  };
  const auto refine = [&](GeoPoint& candidate) {
    RefineTwoStarFix(*sat1, *sat2, *refStation, tdoaTarget, fdoaTarget, tdoaRef, fdoaRef,
                     freqTarget, freqRef, candidate);
  };
  RunFixFrame(traceTimeDifference, traceFrequencyDifference, refine, *result);
}

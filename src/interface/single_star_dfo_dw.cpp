#include <cstdint>

#include "DLL_TUKA.h"
#include "default_float_environment.h"
#include "fix_frame.h"
#include "refine_fix.h"

extern "C" DLL_TUKA_API void SingleStar_DFO_DW(const SatState* s0, const SatState* s1,
                                               const SatState* s2, SearchBox* box, double fdoa01,
                                               double fdoa02, double freq, FixResult* result) {
  using namespace tuka;
  const DefaultFloatEnvironmentScope floatEnvironment;
  // The second trace overwrites box: it is left holding the window of s0, s2.
  const auto traceEpochs01 = [&](LinePoint** points, std::int32_t* count) {
    SingleStar_PCX(s0, s1, box, fdoa01, freq, points, count);
  };
  const auto traceEpochs02 = [&](LinePoint** points, std::int32_t* count) {
    SingleStar_PCX(s0, s2, box, fdoa02, freq, points, count);
  };
  const auto refine = [&](GeoPoint& candidate) {
    RefineSingleStarFix(*s0, *s1, *s2, fdoa01, fdoa02, freq, candidate);
  };
  RunFixFrame(traceEpochs01, traceEpochs02, refine, *result);
}

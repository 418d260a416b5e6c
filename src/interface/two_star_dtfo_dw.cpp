#include "DLL_TUKA.h"
#include "default_float_environment.h"
#include "fix_entries.h"

extern "C" DLL_TUKA_API void TwoStar_DTFO_DW(const SatState* sat1, const SatState* sat2,
                                             const GeoPoint* refStation, SearchBox* box,
                                             double tdoaTarget, double fdoaTarget, double tdoaRef,
                                             double fdoaRef, double freqTarget, double freqRef,
                                             FixResult* result) {
  using namespace tuka;
  // Entered here as well as in the entry, so that nothing is computed in the
  // caller's environment on the way in.
  const DefaultFloatEnvironmentScope floatEnvironment;
  const TwoStarFixInputs in{*sat1,   *sat2,   *refStation, tdoaTarget, fdoaTarget,
                            tdoaRef, fdoaRef, freqTarget,  freqRef};
  FixTwoStar(in, SPECIFIED_FIX_WINDOWS, *box, *result, nullptr);
}

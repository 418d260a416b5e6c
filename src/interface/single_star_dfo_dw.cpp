#include "DLL_TUKA.h"
#include "default_float_environment.h"
#include "fix_entries.h"

extern "C" DLL_TUKA_API void SingleStar_DFO_DW(const SatState* s0, const SatState* s1,
                                               const SatState* s2, SearchBox* box, double fdoa01,
                                               double fdoa02, double freq, FixResult* result) {
  using namespace tuka;
  // Entered here as well as in the entry, so that nothing is computed in the
  // caller's environment on the way in.
  const DefaultFloatEnvironmentScope floatEnvironment;
  const SingleStarFixInputs in{*s0, *s1, *s2, fdoa01, fdoa02, freq};
  FixSingleStar(in, SPECIFIED_FIX_WINDOWS, *box, *result, nullptr);
}

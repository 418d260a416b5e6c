#include "DLL_TUKA.h"
#include "default_float_environment.h"
#include "line_entries.h"

extern "C" DLL_TUKA_API void SingleStar_PCX(const SatState* satA, const SatState* satB,
                                            SearchBox* box, double fdoa, double freq,
                                            LinePoint** points, int32_t* count) {
  using namespace tuka;
  // Entered here as well as in the entry, so that nothing is computed in the
  // caller's environment on the way in.
  const DefaultFloatEnvironmentScope floatEnvironment;
  TraceEpochPairLine(*satA, *satB, fdoa, freq, SPECIFIED_SCAN_WINDOW, *box, points, count);
}

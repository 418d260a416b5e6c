#include "DLL_TUKA.h"
#include "default_float_environment.h"
#include "line_entries.h"

extern "C" DLL_TUKA_API void TwoStar_SCX(const SatState* sat1, const SatState* sat2,
                                         const GeoPoint* refStation, SearchBox* box,
                                         double tdoaTarget, double tdoaRef, LinePoint** points,
                                         int32_t* count) {
  using namespace tuka;
  // Entered here as well as in the entry, so that nothing is computed in the
  // caller's environment on the way in.
  const DefaultFloatEnvironmentScope floatEnvironment;
  TraceTimeDifferenceLine(*sat1, *sat2, *refStation, tdoaTarget, tdoaRef, SPECIFIED_SCAN_WINDOW,
                          *box, points, count);
}

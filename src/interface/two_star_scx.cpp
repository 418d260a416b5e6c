#include "DLL_TUKA.h"
#include "default_float_environment.h"
#include "geodetic_conversion.h"
#include "hand_over_line.h"
#include "line_scan_settings.h"
#include "time_difference_residual.h"
#include "trace_line.h"

extern "C" DLL_TUKA_API void TwoStar_SCX(const SatState* sat1, const SatState* sat2,
                                         const GeoPoint* refStation, SearchBox* box,
                                         double tdoaTarget, double tdoaRef, LinePoint** points,
                                         int32_t* count) {
  using namespace tuka;
  const DefaultFloatEnvironmentScope floatEnvironment;
  const EcefPoint reference = GeodeticToEcef(*refStation);
  const TimeDifferenceResidual residual =
      MakeTimeDifferenceResidual(*sat1, *sat2, reference, tdoaTarget, tdoaRef);
  HandOverLine(TraceLine(*sat1, *sat2, TIME_DIFFERENCE_SCAN, residual, *box), points, count);
}

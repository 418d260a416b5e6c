/*
 * Traces the calibrated frequency-difference line of two satellites for callers of the library,
 * building the residual and handing over the points itself instead of going through the line
 * entry.
 */
#include "DLL_TUKA.h"
#include "calibrated_doppler_residual.h"
#include "default_float_environment.h"
#include "geodetic_conversion.h"
#include "hand_over_line.h"
#include "line_scan_settings.h"
#include "trace_line.h"

extern "C" DLL_TUKA_API void TwoStar_PCX(const SatState* sat1, const SatState* sat2,
                                         const GeoPoint* refStation, SearchBox* box,
                                         double fdoaTarget, double fdoaRef, double freqTarget,
                                         double freqRef, LinePoint** points, int32_t* count) {
  using namespace tuka;
  // Opened before the station is converted, so that the reference term is computed under the same
  // rounding as the trace.
  const DefaultFloatEnvironmentScope floatEnvironment;
  const EcefPoint reference = GeodeticToEcef(*refStation);
  const CalibratedDopplerResidual residual = MakeCalibratedDopplerResidual(
      *sat1, *sat2, reference, fdoaTarget, fdoaRef, freqTarget, freqRef);
  HandOverLine(TraceLine(*sat1, *sat2, FREQUENCY_DIFFERENCE_SCAN, residual, *box), points, count);
}

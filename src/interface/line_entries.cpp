/*
 * Traces lines on the ground where a measured difference agrees with the modelled one. Each trace
 * builds a residual from the satellites and measurements, lets TraceLineIn find the points in the
 * window, and passes them to HandOverLine, which gets the caller's pointer and count. The two
 * sharing functions prepare the part of a scan that depends on the satellites and the window
 * alone, or on the carrier as well, so that many traces can reuse it.
 */
#include "line_entries.h"

#include "calibrated_doppler_residual.h"
#include "default_float_environment.h"
#include "geodetic_conversion.h"
#include "hand_over_line.h"
#include "line_scan_settings.h"
#include "single_star_doppler_residual.h"
#include "time_difference_residual.h"
#include "trace_line.h"

namespace tuka {

void TraceTimeDifferenceLine(const SatState& sat1, const SatState& sat2, const GeoPoint& refStation,
                             double tdoaTarget_s, double tdoaRef_s, const ScanWindow& scanWindow,
                             SearchBox& box, LinePoint** points, std::int32_t* count) {
  const DefaultFloatEnvironmentScope floatEnvironment;
  const EcefPoint reference = GeodeticToEcef(refStation);
  const TimeDifferenceResidual residual =
      MakeTimeDifferenceResidual(sat1, sat2, reference, tdoaTarget_s, tdoaRef_s);
  // The trace finishes before HandOverLine is entered, so if it throws, points and count have not
  // been written.
  HandOverLine(TraceLineIn(sat1, sat2, TIME_DIFFERENCE_SCAN, residual, scanWindow, box), points,
               count);
}

void TraceFrequencyDifferenceLine(const SatState& sat1, const SatState& sat2,
                                  const GeoPoint& refStation, double fdoaTarget_hz,
                                  double fdoaRef_hz, double freqTarget_hz, double freqRef_hz,
                                  const ScanWindow& scanWindow, SearchBox& box, LinePoint** points,
                                  std::int32_t* count) {
  const DefaultFloatEnvironmentScope floatEnvironment;
  const EcefPoint reference = GeodeticToEcef(refStation);
  // The station's carrier freqRef_hz goes into the reference term, while freqTarget_hz is kept for
  // the points of the line.
  const CalibratedDopplerResidual residual = MakeCalibratedDopplerResidual(
      sat1, sat2, reference, fdoaTarget_hz, fdoaRef_hz, freqTarget_hz, freqRef_hz);
  HandOverLine(TraceLineIn(sat1, sat2, FREQUENCY_DIFFERENCE_SCAN, residual, scanWindow, box),
               points, count);
}

void TraceEpochPairLine(const SatState& satA, const SatState& satB, double fdoa_hz, double freq_hz,
                        const ScanWindow& scanWindow, SearchBox& box, LinePoint** points,
                        std::int32_t* count) {
  const DefaultFloatEnvironmentScope floatEnvironment;
  // Filled by position, with the carrier before the measured difference, the reverse of this
  // function's parameters. Both are doubles, so a swap would still compile. No station takes part
  // here.
  const SingleStarDopplerResidual residual{satA, satB, freq_hz, fdoa_hz};
  HandOverLine(TraceLineIn(satA, satB, FREQUENCY_DIFFERENCE_SCAN, residual, scanWindow, box),
               points, count);
}

std::unique_ptr<const SharedWideScan> ShareTimeDifferenceScan(const SatState& sat1,
                                                              const SatState& sat2,
                                                              const SearchBox& window) {
  const DefaultFloatEnvironmentScope floatEnvironment;
  const TimeDifferenceResidual geometry{PositionOf(sat1), PositionOf(sat2), 0.0, 0.0};
  // The steps come from the same settings as the trace's; a scan prepared with other steps would
  // not match the grid that the trace expects.
  return ShareLineScan<TimeDifferenceResidual, WideLongitudeGrid>(
      geometry, window, TIME_DIFFERENCE_SCAN.latStep, TIME_DIFFERENCE_SCAN.lonStep);
}

std::unique_ptr<const SharedWideScan> ShareFrequencyDifferenceScan(const SatState& sat1,
                                                                   const SatState& sat2,
                                                                   double freqTarget_hz,
                                                                   const SearchBox& window) {
  const DefaultFloatEnvironmentScope floatEnvironment;
  // The zeros are referenceTerm and measured, which ResidualAt merely subtracts, so they shift the
  // residual by the same amount everywhere. The carrier must be the real one because it enters the
  // Doppler difference itself: a scan prepared for one freqTarget_hz does not serve another.
  const CalibratedDopplerResidual geometry{sat1, sat2, freqTarget_hz, 0.0, 0.0};
  return ShareLineScan<CalibratedDopplerResidual, WideLongitudeGrid>(
      geometry, window, FREQUENCY_DIFFERENCE_SCAN.latStep, FREQUENCY_DIFFERENCE_SCAN.lonStep);
}

}  // namespace tuka

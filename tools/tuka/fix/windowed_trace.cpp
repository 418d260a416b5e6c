/*
 * Turns measurements into residuals and scans them for lines of position. Each trace builds its
 * residual, then hands it to Scan with the caller's window and a latitude and longitude step. Both
 * kinds of frequency difference share one pair of steps, and the time difference has its own.
 */
#include "fix/windowed_trace.h"

#include <memory>

#include "calibrated_doppler_residual.h"
#include "geodetic_conversion.h"
#include "line_scan_settings.h"
#include "single_star_doppler_residual.h"
#include "time_difference_residual.h"

namespace tuka_tool {
namespace {

template <class Residual>
tuka::PointList Scan(const Residual& residual, const SearchBox& window,
                     const tuka::LineScanSettings& settings) {
  // Allocated afresh for each scan, so two traces running at once never share a grid.
  const auto grid = std::make_unique<WideLongitudeGrid>();
  return tuka::FastScanLineOnGrid(residual, window, settings.latStep, settings.lonStep, *grid);
}

}  // namespace

tuka::PointList TraceTimeDifferenceIn(const TwoSatelliteMeasurements& m, const SearchBox& window) {
  const tuka::EcefPoint reference = tuka::GeodeticToEcef(m.refStation);
  const tuka::TimeDifferenceResidual residual =
      tuka::MakeTimeDifferenceResidual(m.sat1, m.sat2, reference, m.tdoaTarget, m.tdoaRef);
  return Scan(residual, window, tuka::TIME_DIFFERENCE_SCAN);
}

tuka::PointList TraceFrequencyDifferenceIn(const TwoSatelliteMeasurements& m,
                                           const SearchBox& window) {
  const tuka::EcefPoint reference = tuka::GeodeticToEcef(m.refStation);
  const tuka::CalibratedDopplerResidual residual = tuka::MakeCalibratedDopplerResidual(
      m.sat1, m.sat2, reference, m.fdoaTarget, m.fdoaRef, m.freqTarget, m.freqRef);
  return Scan(residual, window, tuka::FREQUENCY_DIFFERENCE_SCAN);
}

tuka::PointList TraceSingleSatelliteIn(const SatState& a, const SatState& b, double fdoa,
                                       double freq, const SearchBox& window) {
  // The members are filled by position: the carrier comes before the measured difference, the
  // reverse of this function's parameters. Both are doubles, so a swap would compile.
  const tuka::SingleStarDopplerResidual residual{a, b, freq, fdoa};
  return Scan(residual, window, tuka::FREQUENCY_DIFFERENCE_SCAN);
}

}  // namespace tuka_tool

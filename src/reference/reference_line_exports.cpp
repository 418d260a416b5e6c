/*
 * Traces one line per call: the measurements become a residual, PlainTraceLine follows its zeros
 * over a window kept in the box, and HandOverLine passes the line out through points and count. An
 * empty line comes back as a null address with count 0; the caller releases a line with freeBuff.
 */
#include "calibrated_doppler_residual.h"
#include "geodetic_conversion.h"
#include "hand_over_line.h"
#include "line_scan_settings.h"
#include "reference_exports.h"
#include "single_star_doppler_residual.h"
#include "time_difference_residual.h"
#include "trace_line.h"

namespace tuka {
namespace reference {

void TwoStar_SCX(const SatState* sat1, const SatState* sat2, const GeoPoint* refStation,
                 SearchBox* box, double tdoaTarget, double tdoaRef, LinePoint** points,
                 std::int32_t* count) {
  const EcefPoint reference = GeodeticToEcef(*refStation);
  const TimeDifferenceResidual residual =
      MakeTimeDifferenceResidual(*sat1, *sat2, reference, tdoaTarget, tdoaRef);
  // The time-difference scan has settings of its own: the tests allow its line up to 601 samples,
  // a frequency-difference line up to 201.
  HandOverLine(PlainTraceLine(*sat1, *sat2, TIME_DIFFERENCE_SCAN, residual, *box), points, count);
}

void TwoStar_PCX(const SatState* sat1, const SatState* sat2, const GeoPoint* refStation,
                 SearchBox* box, double fdoaTarget, double fdoaRef, double freqTarget,
                 double freqRef, LinePoint** points, std::int32_t* count) {
  const EcefPoint reference = GeodeticToEcef(*refStation);
  const CalibratedDopplerResidual residual = MakeCalibratedDopplerResidual(
      *sat1, *sat2, reference, fdoaTarget, fdoaRef, freqTarget, freqRef);
  HandOverLine(PlainTraceLine(*sat1, *sat2, FREQUENCY_DIFFERENCE_SCAN, residual, *box), points,
               count);
}

void SingleStar_PCX(const SatState* satA, const SatState* satB, SearchBox* box, double fdoa,
                    double freq, LinePoint** points, std::int32_t* count) {
  // The members take freq before fdoa, the reverse of the parameters; both are doubles, so
  // swapping them would still compile.
  const SingleStarDopplerResidual residual{*satA, *satB, freq, fdoa};
  HandOverLine(PlainTraceLine(*satA, *satB, FREQUENCY_DIFFERENCE_SCAN, residual, *box), points,
               count);
}

}  // namespace reference
}  // namespace tuka

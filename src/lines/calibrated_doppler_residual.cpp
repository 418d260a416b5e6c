/*
 * Builds the calibrated frequency-difference residual, whose fixed terms are computed once per
 * trace, and evaluates it at a longitude and latitude.
 */
#include "calibrated_doppler_residual.h"

#include "geodetic_conversion.h"
#include "measurement_models.h"

namespace tuka {

CalibratedDopplerResidual MakeCalibratedDopplerResidual(const SatState& sat1, const SatState& sat2,
                                                        const EcefPoint& reference,
                                                        double fdoaTarget, double fdoaRef,
                                                        double freqTarget, double freqRef) {
  CalibratedDopplerResidual residual;
  residual.sat1 = sat1;
  residual.sat2 = sat2;
  residual.freqTarget = freqTarget;
  residual.referenceTerm = DopplerDifference(reference, sat1, sat2, freqRef);
  // With fdoaTarget 120 Hz and fdoaRef 45 Hz this is 75 Hz, and the residual is zero where the
  // modelled difference exceeds referenceTerm by 75 Hz.
  residual.measured = fdoaTarget - fdoaRef;
  return residual;
}

double EvaluateResidual(const CalibratedDopplerResidual& residual, double lon, double lat) {
  return ResidualAt(residual, GeodeticToEcef(GeoPoint{lon, lat, 0.0}));
}

}  // namespace tuka

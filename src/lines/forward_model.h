// The forward model of the fixes: the differences that an emitter at a known
// point would produce, computed with the measurement models that the line
// residuals invert, so that without noise the point solves its fix. It is
// what the tool simulates with and what the tests build their cases from.
#pragma once

#include "DLL_TUKA.h"
#include "geodetic_conversion.h"
#include "measurement_models.h"

namespace tuka {

// What a reference station at `station` measures through sat1 and sat2 when
// nothing but the model is known: RangeDifference / LIGHT_SPEED (s) and
// DopplerDifference at freqRef_hz (Hz).
struct StationDifferences {
  double tdoaRef_s;
  double fdoaRef_hz;
};

inline StationDifferences ModelStationDifferences(const SatState& sat1, const SatState& sat2,
                                                  const GeoPoint& station, double freqRef_hz) {
  const EcefPoint r = GeodeticToEcef(station);
  return {RangeDifference(r, PositionOf(sat1), PositionOf(sat2)) / LIGHT_SPEED,
          DopplerDifference(r, sat1, sat2, freqRef_hz)};
}

// The emitter's measurements for which `emitter` lies on both calibrated
// lines (TwoStar_SCX and TwoStar_PCX) and solves TwoStar_DTFO_DW:
//   tdoaTarget = (RangeDifference(X) - RangeDifference(R)) / c + tdoaRef_s,
//   fdoaTarget = (DopplerDifference(X, freqTarget) - DopplerDifference(R, freqRef))
//                + fdoaRef_hz,
// X the emitter, R the station (both at their own heights). NaN in, NaN out.
struct TwoStarDifferences {
  double tdoaTarget_s;
  double fdoaTarget_hz;
};

inline TwoStarDifferences PredictTwoStarDifferences(const GeoPoint& emitter, const SatState& sat1,
                                                    const SatState& sat2, const GeoPoint& station,
                                                    double tdoaRef_s, double fdoaRef_hz,
                                                    double freqTarget_hz, double freqRef_hz) {
  const EcefPoint x = GeodeticToEcef(emitter);
  const EcefPoint r = GeodeticToEcef(station);
  const EcefPoint p1 = PositionOf(sat1);
  const EcefPoint p2 = PositionOf(sat2);
  const double rangeDifference_m = RangeDifference(x, p1, p2) - RangeDifference(r, p1, p2);
  const double dopplerDifference_hz = DopplerDifference(x, sat1, sat2, freqTarget_hz) -
                                      DopplerDifference(r, sat1, sat2, freqRef_hz);
  return {rangeDifference_m / LIGHT_SPEED + tdoaRef_s, dopplerDifference_hz + fdoaRef_hz};
}

// The frequency differences of one satellite between epochs 0 and 1 and
// epochs 0 and 2 at `emitter` (uncalibrated), for which it solves
// SingleStar_DFO_DW: DopplerDifference(X, s0, s1, freq_hz) and
// DopplerDifference(X, s0, s2, freq_hz). NaN when X is at a satellite.
struct SingleStarDifferences {
  double fdoa01_hz;
  double fdoa02_hz;
};

inline SingleStarDifferences PredictSingleStarDifferences(const GeoPoint& emitter,
                                                          const SatState& s0, const SatState& s1,
                                                          const SatState& s2, double freq_hz) {
  const EcefPoint x = GeodeticToEcef(emitter);
  return {DopplerDifference(x, s0, s1, freq_hz), DopplerDifference(x, s0, s2, freq_hz)};
}

}  // namespace tuka

// Scenarios for the fixes: satellites, a reference station and carriers, and
// the measurements an emitter at a known point would produce, from the
// library's forward model, so that the point solves the fix exactly.
#pragma once

#include "DLL_TUKA.h"
#include "circular_orbit.h"
#include "forward_model.h"
#include "geodetic_conversion.h"
#include "satellite_above.h"
#include "test_constants.h"

struct TwoStarScenario {
  SatState sat1;
  SatState sat2;
  GeoPoint station;
  double freqTarget;  // Hz
  double freqRef;     // Hz
  double tdoaRef;     // s
  double fdoaRef;     // Hz
};

struct TwoStarMeasurements {
  double tdoaTarget;  // s
  double fdoaTarget;  // Hz
};

// Two drifting geostationary satellites over 110.5 E and 113 E, a station at
// 116.3 E 39.9 N.
inline TwoStarScenario GeostationaryPair() {
  return {SatelliteAbove(110.5, 0.05, kGeostationaryHeight, 1.2, -0.8, 3.0),
          SatelliteAbove(113.0, -0.03, kGeostationaryHeight, -0.9, 1.1, -2.5),
          GeoPoint{116.3, 39.9, 50.0},
          3.9e9,
          3.95e9,
          1.2e-3,
          12.5};
}

// The target measurements for which `emitter` satisfies both calibrated
// equations.
inline TwoStarMeasurements MeasureTwoStar(const TwoStarScenario& s, const GeoPoint& emitter) {
  const tuka::TwoStarDifferences d = tuka::PredictTwoStarDifferences(
      emitter, s.sat1, s.sat2, s.station, s.tdoaRef, s.fdoaRef, s.freqTarget, s.freqRef);
  return {d.tdoaTarget_s, d.fdoaTarget_hz};
}

// sat1 and sat2 exchanged, and the station's differences negated to match;
// the target's are negated with Negated.
inline TwoStarScenario Exchanged(const TwoStarScenario& s) {
  TwoStarScenario exchanged = s;
  exchanged.sat1 = s.sat2;
  exchanged.sat2 = s.sat1;
  exchanged.tdoaRef = -s.tdoaRef;
  exchanged.fdoaRef = -s.fdoaRef;
  return exchanged;
}

inline TwoStarMeasurements Negated(const TwoStarMeasurements& m) {
  return {-m.tdoaTarget, -m.fdoaTarget};
}

inline void TwoStarFix(const TwoStarScenario& s, const TwoStarMeasurements& m, SearchBox& box,
                       FixResult& result) {
  TwoStar_DTFO_DW(&s.sat1, &s.sat2, &s.station, &box, m.tdoaTarget, m.fdoaTarget, s.tdoaRef,
                  s.fdoaRef, s.freqTarget, s.freqRef, &result);
}

struct SingleStarScenario {
  SatState s0;
  SatState s1;
  SatState s2;
  double freq;  // Hz
};

struct SingleStarMeasurements {
  double fdoa01;  // Hz
  double fdoa02;  // Hz
};

// A satellite 1000 km up on a 60-degree orbit, seen at 0, 120 and 240 s: its
// velocity turns enough between the epochs for the lines to cross at a clear
// angle.
inline SingleStarScenario LowOrbitThreeEpochs() {
  const CircularOrbit orbit{tuka::EARTH_A + 1.0e6, 60.0, 90.0, 20.0};
  return {OrbitState(orbit, 0.0), OrbitState(orbit, 120.0), OrbitState(orbit, 240.0), 2.2e9};
}

inline SingleStarMeasurements MeasureSingleStar(const SingleStarScenario& s,
                                                const GeoPoint& emitter) {
  const tuka::SingleStarDifferences d =
      tuka::PredictSingleStarDifferences(emitter, s.s0, s.s1, s.s2, s.freq);
  return {d.fdoa01_hz, d.fdoa02_hz};
}

inline void SingleStarFix(const SingleStarScenario& s, const SingleStarMeasurements& m,
                          SearchBox& box, FixResult& result) {
  SingleStar_DFO_DW(&s.s0, &s.s1, &s.s2, &box, m.fdoa01, m.fdoa02, s.freq, &result);
}

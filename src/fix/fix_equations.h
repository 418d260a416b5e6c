// The two measurement rows of each fix, as its refinement evaluates them at
// an estimate of the emitter: model values and their gradients. The tool's
// error propagation differentiates the same rows.
#pragma once

#include "DLL_TUKA.h"
#include "earth_model.h"
#include "refinement_frame.h"

namespace tuka {

// Calibrated range difference and calibrated Doppler difference of a pair
// of satellites, the station's terms at `reference`.
struct TwoStarEquations {
  const SatState& sat1;
  const SatState& sat2;
  EcefPoint reference;
  double nu;  // freqTarget / LIGHT_SPEED
  double freqTarget;
  double freqRef;
};

// The station at GeodeticToEcef(refStation), with its own height. The
// equations refer to sat1 and sat2, which must outlive them.
TwoStarEquations MakeTwoStarEquations(const SatState& sat1, const SatState& sat2,
                                      const GeoPoint& refStation, double freqTarget,
                                      double freqRef);

// value1 = RangeDifference(P) - RangeDifference(reference), gradient1 its
// gradient; value2 = DopplerDifference(P, freqTarget) -
// DopplerDifference(reference, freqRef), gradient2 its gradient.
MeasurementRows EvaluateRows(const TwoStarEquations& equations, const EcefPoint& p);

// The Doppler differences of one satellite between epochs 0 and 1, and 0
// and 2.
struct SingleStarEquations {
  const SatState& s0;
  const SatState& s1;
  const SatState& s2;
  double nu;  // freq / LIGHT_SPEED
  double freq;
};

// The equations refer to s0, s1 and s2, which must outlive them.
SingleStarEquations MakeSingleStarEquations(const SatState& s0, const SatState& s1,
                                            const SatState& s2, double freq);

// value1 = DopplerDifference(P, s0, s1, freq), value2 = DopplerDifference(P,
// s0, s2, freq), and their gradients.
MeasurementRows EvaluateRows(const SingleStarEquations& equations, const EcefPoint& p);

}  // namespace tuka

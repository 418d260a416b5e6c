// The two refinements: each moves a coarse candidate onto the crossing of its
// fix's two lines, on the ellipsoid, through the shared refinement frame.
#pragma once

#include "DLL_TUKA.h"

namespace tuka {

// Rows: the calibrated range difference (measured (tdoaTarget - tdoaRef) *
// LIGHT_SPEED) and the calibrated Doppler difference (measured fdoaTarget -
// fdoaRef), the station's terms evaluated at refStation with its own height.
void RefineTwoStarFix(const SatState& sat1, const SatState& sat2, const GeoPoint& refStation,
                      double tdoaTarget, double fdoaTarget, double tdoaRef, double fdoaRef,
                      double freqTarget, double freqRef, GeoPoint& candidate);

// Rows: DopplerDifference(P, s0, s1, freq) = fdoa01 and
// DopplerDifference(P, s0, s2, freq) = fdoa02; nothing is calibrated.
void RefineSingleStarFix(const SatState& s0, const SatState& s1, const SatState& s2, double fdoa01,
                         double fdoa02, double freq, GeoPoint& candidate);

}  // namespace tuka

// Derivatives of the distance and of the range rate from a point to one
// satellite: the pieces from which the fix's rows are differentiated with
// respect to the point and to the satellite's state.
#pragma once

#include "DLL_TUKA.h"
#include "earth_model.h"

namespace tuka_tool {

struct LineOfSightTerms {
  double range;               // rho = |pos - P|, m
  tuka::EcefPoint toward;     // e = (pos - P) / rho: d rho / d pos, and -d rho / d P
  double rate;                // rate = vel . e, the growth of rho, m/s
  tuka::EcefPoint rateSlope;  // (vel - rate e) / rho: d rate / d pos, and -d rate / d P;
                              // d rate / d vel is e
};

LineOfSightTerms LineOfSightAt(const tuka::EcefPoint& p, const SatState& satellite);

}  // namespace tuka_tool

// The two measurement models: what a point would observe through two
// satellites.
#pragma once

#include "DLL_TUKA.h"
#include "earth_model.h"

namespace tuka {

// Speed of light, m/s.
inline constexpr double LIGHT_SPEED = 299792458.0;

// |b - p| - |a - p|, metres: the distance from p to b minus the distance from
// p to a. Only positions are read.
double RangeDifference(const EcefPoint& p, const EcefPoint& a, const EcefPoint& b);

// f * (rateB - rateA) / LIGHT_SPEED, hertz, where rateS is the rate at which
// the distance from p to satellite S grows. NaN when p is at a satellite.
double DopplerDifference(const EcefPoint& p, const SatState& a, const SatState& b, double f);

}  // namespace tuka

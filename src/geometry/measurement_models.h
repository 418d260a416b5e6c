// The two measurement models: what a point would observe through two
// satellites.
#pragma once

#include "DLL_TUKA.h"
#include "earth_model.h"
#include "geodetic_conversion.h"
#include "vector3.h"

namespace tuka {

// Speed of light, m/s.
inline constexpr double LIGHT_SPEED = 299792458.0;

// Both models are inline: the line scans evaluate them in their innermost
// loops.

// |b - p| - |a - p|, metres: the distance from p to b minus the distance from
// p to a. Only positions are read.
inline double RangeDifference(const EcefPoint& p, const EcefPoint& a, const EcefPoint& b) {
  const EcefPoint u = Difference(a, p);
  const EcefPoint v = Difference(b, p);
  return Norm(v) - Norm(u);
}

// f * (rateB - rateA) / LIGHT_SPEED, hertz, where rateS is the rate at which
// the distance from p to satellite S grows. NaN when p is at a satellite.
inline double DopplerDifference(const EcefPoint& p, const SatState& a, const SatState& b,
                                double f) {
  const EcefPoint u = Difference(PositionOf(a), p);
  const EcefPoint v = Difference(PositionOf(b), p);
  const double normU = Norm(u);
  const double normV = Norm(v);
  const EcefPoint unitU = Scale(1.0 / normU, u);
  const EcefPoint unitV = Scale(1.0 / normV, v);
  const double rateA = Dot(VelocityOf(a), unitU);
  const double rateB = Dot(VelocityOf(b), unitV);
  // Each term is scaled by f and then divided by c before the subtraction.
  return rateB * f / LIGHT_SPEED - rateA * f / LIGHT_SPEED;
}

}  // namespace tuka

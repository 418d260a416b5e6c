#include "geodetic_conversion.h"
#include "measurement_models.h"
#include "vector3.h"

namespace tuka {

double DopplerDifference(const EcefPoint& p, const SatState& a, const SatState& b, double f) {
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

/*
 * Subtracts distances from p: 5 m to b and 3 m to a give 2.
 */
#include "measurement_models.h"
#include "vector3.h"

namespace tuka {

double RangeDifference(const EcefPoint& p, const EcefPoint& a, const EcefPoint& b) {
  const EcefPoint u = Difference(a, p);
  const EcefPoint v = Difference(b, p);
  return Norm(v) - Norm(u);
}

}  // namespace tuka

/*
 * Evaluates the pulse from its closed form, with the limits written out where that form becomes
 * 0/0.
 */
#include "recordings/rrc_pulse.h"

#include <cmath>

namespace tuka_tool {

double RootRaisedCosine(double t, double beta) {
  constexpr double kPi = 3.14159265358979323846;
  if (std::abs(t) < 1e-9) return 1 - beta + 4 * beta / kPi;
  const double edge = 1 / (4 * beta);
  // Here x is 1 and the general denominator vanishes; for beta = 0.25 this happens at t = 1.
  if (std::abs(std::abs(t) - edge) < 1e-9)
    return beta / std::sqrt(2.0) *
           ((1 + 2 / kPi) * std::sin(kPi / (4 * beta)) +
            (1 - 2 / kPi) * std::cos(kPi / (4 * beta)));
  const double x = 4 * beta * t;
  return (std::sin(kPi * t * (1 - beta)) + x * std::cos(kPi * t * (1 + beta))) /
         (kPi * t * (1 - x * x));
}

}  // namespace tuka_tool

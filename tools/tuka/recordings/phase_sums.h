// Sums of weights turned by a linear phase, with the first two derivatives
// in the turning rate: what a Newton step on a correlation peak needs.
#pragma once

#include <complex>
#include <cstddef>

#include "recordings/parallel_blocks.h"

namespace tuka_tool {

struct PhaseSums {
  std::complex<double> s0;  // sum w[n] exp(j theta a_n)
  std::complex<double> s1;  // sum w[n] a_n exp(j theta a_n)
  std::complex<double> s2;  // sum w[n] a_n^2 exp(j theta a_n)
};

// The sums over n in [0, count) with a_n = scale * (n + first_position), on
// up to `threads` threads (0: all cores).
PhaseSums SumWithLinearPhase(const std::complex<double>* w, std::size_t count,
                             double first_position, double scale, double theta, Workers threads);

// One safeguarded Newton step towards the maximum of |s0|^2 in theta:
// -f'/f'' where the surface is concave, else a step of at most `max_step`
// uphill.
double NewtonStepToPeak(const PhaseSums& sums, double max_step);

}  // namespace tuka_tool

// Signals turned by a linear phase: a frequency shift in time, a delay in
// frequency. Rotors by recurrence, reseeded every block, on all cores.
#pragma once

#include <complex>
#include <cstddef>

#include "recordings/parallel_blocks.h"

namespace tuka_tool {

// out[n] = in[n] * scale * exp(j radians_per_step (n + first_position)) for
// n < count (in and out may be the same).
void TurnByLinearPhase(const std::complex<float>* in, std::complex<float>* out, std::size_t count,
                       double first_position, double radians_per_step, float scale,
                       Workers threads);

// The spectrum of a signal delayed by `lag` samples: X[k] exp(2 pi j k' lag / m)
// with k' the signed bin (negative in the upper half), for m = count bins.
void DelaySpectrum(const std::complex<float>* in, std::complex<float>* out, std::size_t count,
                   double lag, Workers threads);

}  // namespace tuka_tool

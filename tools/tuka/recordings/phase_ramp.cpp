/*
 * Multiplies samples by a steadily turning rotor, block by block in parallel. A spectrum is
 * delayed by two such passes, one for each sign of frequency. Each output depends only on the
 * input at its own index, which is why the work can be done in place.
 */
#include "recordings/phase_ramp.h"

#include <cmath>

#include "recordings/parallel_blocks.h"

namespace tuka_tool {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr std::size_t kBlock = 4096;  // terms per reseeded rotor

std::complex<double> Rotor(double radians) {
  return std::polar(1.0, std::remainder(radians, 2 * kPi));
}

}  // namespace

void TurnByLinearPhase(const std::complex<float>* in, std::complex<float>* out, std::size_t count,
                       double first_position, double radians_per_step, float scale,
                       Workers threads) {
  const std::size_t blocks = (count + kBlock - 1) / kBlock;
  const std::complex<double> turn = Rotor(radians_per_step);
  ForEachBlock(blocks, threads, [&](std::size_t b0, std::size_t b1) {
    for (std::size_t b = b0; b < b1; ++b) {
      const std::size_t begin = b * kBlock, end = std::min(count, begin + kBlock);
      // Each block computes its starting angle from its own index, so it needs no earlier block's
      // result and the recurrence's rounding builds up over at most 4096 terms.
      std::complex<double> rotor =
          static_cast<double>(scale) *
          Rotor(radians_per_step * (static_cast<double>(begin) + first_position));
      for (std::size_t n = begin; n < end; ++n) {
        out[n] = in[n] * std::complex<float>(rotor);
        rotor *= turn;
      }
    }
  });
}

void DelaySpectrum(const std::complex<float>* in, std::complex<float>* out, std::size_t count,
                   double lag, Workers threads) {
  // With an odd count the extra bin goes to the non-negative half: 5 bins are turned as 0, 1, 2,
  // -2, -1, and 4 bins as 0, 1, -2, -1.
  const std::size_t half = (count + 1) / 2;
  const double step = 2 * kPi * lag / static_cast<double>(count);
  TurnByLinearPhase(in, out, half, 0.0, step, 1.0f, threads);
  TurnByLinearPhase(in + half, out + half, count - half,
                    static_cast<double>(half) - static_cast<double>(count), step, 1.0f, threads);
}

}  // namespace tuka_tool

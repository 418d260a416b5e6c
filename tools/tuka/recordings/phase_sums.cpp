/*
 * Adds up turned weights and their first two moments in position, then derives from those sums one
 * Newton step in the turning rate. Each parallel block writes to its own slot, and the slots are
 * added afterwards in one thread, so the totals need no lock.
 */
#include "recordings/phase_sums.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "recordings/parallel_blocks.h"

namespace tuka_tool {

PhaseSums SumWithLinearPhase(const std::complex<double>* w, std::size_t count,
                             double first_position, double scale, double theta, Workers threads) {
  // Fixed blocks of at least 2^18 terms, added in order: the same sums for
  // any thread count. (The recurrence drifts by about 1e-16 per term.)
  const std::size_t blocks = std::max<std::size_t>(1, std::min<std::size_t>(64, count >> 18));
  std::vector<PhaseSums> parts(blocks);
  ForEachBlock(blocks, threads, [&](std::size_t block_begin, std::size_t block_end) {
    for (std::size_t block = block_begin; block < block_end; ++block) {
      PhaseSums& part = parts[block];
      const std::size_t begin = count * block / blocks;
      const std::size_t end = count * (block + 1) / blocks;
      // Seeded from the block's first index, so that no block waits for another's rotor.
      std::complex<double> rotor =
          std::polar(1.0, theta * scale * (static_cast<double>(begin) + first_position));
      const std::complex<double> turn = std::polar(1.0, theta * scale);
      for (std::size_t n = begin; n < end; ++n) {
        // Computed afresh from n, not accumulated, so the moments' factors do not drift as the
        // rotor does.
        const double a = scale * (static_cast<double>(n) + first_position);
        const std::complex<double> term = w[n] * rotor;
        part.s0 += term;
        part.s1 += a * term;
        part.s2 += a * a * term;
        rotor *= turn;
      }
    }
  });
  PhaseSums total;
  for (const PhaseSums& part : parts) {
    total.s0 += part.s0;
    total.s1 += part.s1;
    total.s2 += part.s2;
  }
  return total;
}

double NewtonStepToPeak(const PhaseSums& sums, double max_step) {
  // A = s0, A' = j s1, A'' = -s2; f = |A|^2.
  const std::complex<double> j(0.0, 1.0);
  const std::complex<double> d1 = j * sums.s1;
  const double f1 = 2 * std::real(std::conj(sums.s0) * d1);
  const double f2 = 2 * (std::norm(d1) - std::real(std::conj(sums.s0) * sums.s2));
  // Where f2 is zero or positive, -f1 / f2 would not lead towards a maximum, so a full max_step is
  // taken in the direction of f1's sign.
  double step = f2 < 0 ? -f1 / f2 : std::copysign(max_step, f1);
  // With f1 = 6 and f2 = -3 the step is 2, cut to 0.5 when max_step is 0.5. max_step must not be
  // negative, as clamp needs its bounds in order.
  return std::clamp(step, -max_step, max_step);
}

}  // namespace tuka_tool

#include "recordings/signal_band.h"

#include <algorithm>
#include <cmath>

namespace tuka_tool {

namespace {

// Bins [begin, begin + count) taken circularly.
struct BinRun {
  std::size_t begin = 0, count = 0;
};

struct BlockRun {
  BinRun bins;              // the run with its margin of one block each side
  std::size_t blocks = 0;   // blocks in the run, without the margin
  std::size_t total = 0;    // blocks within the window searched
  bool stands_out = false;  // the strongest block's level over 6 times its noise
};

// The run around the strongest block of `block_bins` bins within `window`.
BlockRun RunOfBlocks(const std::vector<std::complex<double>>& aligned, std::size_t block_bins,
                     const BinRun& window) {
  const std::size_t m = aligned.size();
  const std::size_t blocks = std::max<std::size_t>(1, window.count / block_bins);
  std::vector<double> level(blocks, 0.0), noise(blocks, 0.0);
  for (std::size_t i = 0; i < blocks * block_bins; ++i) {
    const std::complex<double> c = aligned[(window.begin + i) % m];
    level[i / block_bins] += c.real();
    noise[i / block_bins] += c.imag() * c.imag();
  }
  const std::size_t top =
      static_cast<std::size_t>(std::max_element(level.begin(), level.end()) - level.begin());
  const double floor = 0.3 * level[top];
  std::size_t lo = top, hi = top;
  while (lo > 0 && level[lo - 1] > floor) --lo;
  while (hi + 1 < blocks && level[hi + 1] > floor) ++hi;
  BlockRun run;
  run.blocks = hi - lo + 1;
  run.total = blocks;
  run.stands_out = level[top] > 6 * std::sqrt(noise[top]);
  run.bins.begin = (window.begin + m + lo * block_bins - block_bins) % m;
  run.bins.count = std::min(m, (run.blocks + 2) * block_bins);
  return run;
}

}  // namespace

std::vector<char> OccupiedBins(const std::vector<std::complex<double>>& aligned) {
  const std::size_t m = aligned.size();
  const std::size_t blocks = 64;
  std::vector<char> mask(m, 1);
  if (m < 4 * blocks) return mask;
  // The whole circle first: a window starting at the strongest 64th wraps
  // nothing that matters, so start it half a circle away from it.
  std::size_t block_bins = m / blocks;
  BlockRun run = RunOfBlocks(aligned, block_bins, {0, blocks * block_bins});
  if (run.blocks + 3 >= blocks) return mask;
  {
    // Again with the window centred on the run, so that a run across bin 0
    // (a signal about 0 Hz) is one run.
    const std::size_t centre = run.bins.begin + run.bins.count / 2;
    run = RunOfBlocks(aligned, block_bins, {(centre + m - m / 2) % m, blocks * block_bins});
    if (run.blocks + 3 >= blocks) return mask;
  }
  while (run.blocks < 16 && block_bins >= 64) {
    const BlockRun finer = RunOfBlocks(aligned, block_bins / 8, run.bins);
    if (!finer.stands_out) break;
    run = finer;
    block_bins /= 8;
  }
  std::fill(mask.begin(), mask.end(), 0);
  for (std::size_t i = 0; i < run.bins.count; ++i) mask[(run.bins.begin + i) % m] = 1;
  return mask;
}

}  // namespace tuka_tool

#include "recordings/signal_band.h"

#include <algorithm>

namespace tuka_tool {

std::vector<char> OccupiedBins(const std::vector<double>& aligned) {
  const std::size_t m = aligned.size();
  const std::size_t blocks = 64;
  std::vector<char> mask(m, 1);
  if (m < 4 * blocks) return mask;
  std::vector<double> level(blocks, 0.0);
  for (std::size_t k = 0; k < m; ++k) level[k * blocks / m] += aligned[k];
  const std::size_t top =
      static_cast<std::size_t>(std::max_element(level.begin(), level.end()) - level.begin());
  const double floor = 0.3 * level[top];
  std::size_t below = 0, above = 0;  // blocks of the run on each side of the top
  while (below + 1 < blocks && level[(top + blocks - below - 1) % blocks] > floor) ++below;
  while (above + below + 1 < blocks && level[(top + above + 1) % blocks] > floor) ++above;
  if (below + above + 3 >= blocks) return mask;
  std::fill(mask.begin(), mask.end(), 0);
  for (std::size_t b = 0; b < below + above + 3; ++b) {
    const std::size_t block = (top + blocks - below - 1 + b) % blocks;
    for (std::size_t k = block * m / blocks; k < (block + 1) * m / blocks; ++k) mask[k] = 1;
  }
  return mask;
}

}  // namespace tuka_tool

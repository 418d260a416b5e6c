// Quantiles of many distances in bounded memory: exact while the values fit
// in a fixed room, then from a fine histogram.
#pragma once

#include <cstdint>
#include <vector>

namespace tuka_tool {

class NearestRankQuantiles {
 public:
  // Values kept exactly; beyond them the histogram takes over (8 MB each).
  static constexpr std::size_t EXACT_VALUES = std::size_t{1} << 20;
  static constexpr std::size_t BINS = std::size_t{1} << 20;

  // For values from 0 to `limit` (m, > 0); larger ones count in the top bin.
  explicit NearestRankQuantiles(double limit);

  void Add(double value);
  std::uint64_t Count() const { return count_; }

  // The value of nearest rank ceil(share * Count()) (at least rank 1): exact
  // while Count() <= EXACT_VALUES, otherwise the upper edge of the bin that
  // holds it, at most limit / BINS above the exact value. 0 when empty.
  double NearestRank(double share) const;

 private:
  void Bin(double value);

  double limit_;
  std::uint64_t count_ = 0;
  std::vector<double> values_;       // every value, while they fit
  std::vector<std::uint32_t> bins_;  // once they do not
};

}  // namespace tuka_tool

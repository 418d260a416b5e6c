/*
 * Keeps distances in a list until it is full, then moves them all into equal bins and counts there
 * from then on. A non-empty bins_ marks the change, which is never undone.
 */
#include "runs/nearest_rank_quantiles.h"

#include <algorithm>
#include <cmath>

namespace tuka_tool {

NearestRankQuantiles::NearestRankQuantiles(double limit) : limit_(limit) {}

void NearestRankQuantiles::Bin(double value) {
  const double at = value / limit_ * static_cast<double>(BINS);
  std::size_t bin = BINS - 1;  // the limit itself, and anything beyond
  // Compared as doubles before the cast, since converting an out-of-range double to an integer is
  // undefined.
  if (at < static_cast<double>(BINS - 1)) bin = at > 0.0 ? static_cast<std::size_t>(at) : 0;
  ++bins_[bin];
}

void NearestRankQuantiles::Add(double value) {
  ++count_;
  if (bins_.empty() && values_.size() < EXACT_VALUES) {
    values_.push_back(value);
    return;
  }
  if (bins_.empty()) {
    bins_.assign(BINS, 0);
    for (const double kept : values_) Bin(kept);
    // Assigning a new vector gives up the storage, which clear() would keep.
    values_ = std::vector<double>();
  }
  Bin(value);
}

double NearestRankQuantiles::NearestRank(double share) const {
  if (count_ == 0) return 0.0;
  const auto rank = std::max<std::uint64_t>(
      static_cast<std::uint64_t>(std::ceil(share * static_cast<double>(count_))), 1);
  if (bins_.empty()) {
    std::vector<double> sorted = values_;
    // Rank counts from 1: ten values at share 0.95 give ceil(9.5) = 10, so index 9.
    const auto nth = sorted.begin() + static_cast<std::ptrdiff_t>(rank - 1);
    std::nth_element(sorted.begin(), nth, sorted.end());
    return *nth;
  }
  std::uint64_t seen = 0;
  for (std::size_t bin = 0; bin < BINS; ++bin) {
    seen += bins_[bin];
    if (seen >= rank) return limit_ * static_cast<double>(bin + 1) / static_cast<double>(BINS);
  }
  return limit_;
}

}  // namespace tuka_tool

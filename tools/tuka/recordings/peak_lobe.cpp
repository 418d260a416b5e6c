#include "recordings/peak_lobe.h"

namespace tuka_tool {

PeakLobe LobeAround(const std::vector<float>& cut, std::size_t peak) {
  PeakLobe lobe{peak, peak, cut.size()};
  // Above half the peak a rise is noise on the lobe's flank, not a new peak.
  const float half = 0.5f * cut[peak];
  while (lobe.first > 0 && (cut[lobe.first - 1] <= cut[lobe.first] || cut[lobe.first - 1] > half))
    --lobe.first;
  while (lobe.last + 1 < cut.size() &&
         (cut[lobe.last + 1] <= cut[lobe.last] || cut[lobe.last + 1] > half))
    ++lobe.last;
  for (std::size_t i = 0; i < cut.size(); ++i)
    if ((i < lobe.first || i > lobe.last) &&
        (lobe.beyond == cut.size() || cut[i] > cut[lobe.beyond]))
      lobe.beyond = i;
  return lobe;
}

double LargestOutsideLobe(const std::vector<float>& cut, std::size_t peak) {
  const PeakLobe lobe = LobeAround(cut, peak);
  return lobe.beyond < cut.size() ? static_cast<double>(cut[lobe.beyond]) : 0.0;
}

}  // namespace tuka_tool

/*
 * Two linear SNR thresholds that grow with the logarithm of the cell count.
 */
#include "recordings/detection_threshold.h"

#include <cmath>

namespace tuka_tool {

double DetectionOutputSnr(std::size_t cells) {
  // Zero cells count as one: ln(1000), about 6.9.
  return std::log(static_cast<double>(cells < 1 ? 1 : cells) / 1e-3);
}

double BoundThresholdOutputSnr(std::size_t cells) { return 16.0 * DetectionOutputSnr(cells); }

}  // namespace tuka_tool

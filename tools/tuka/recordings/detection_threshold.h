// When a cross-ambiguity peak is a signal, and when its error follows the
// bound: both depend on how many noise cells could outshine it.
#pragma once

#include <cstddef>

namespace tuka_tool {

// The output SNR (peak power over a noise cell's mean, linear) at which a
// surface of `cells` noise cells exceeds it somewhere with probability
// 1e-3: ln(cells / 1e-3) for exponential cells. Below it the peak may be
// noise: no measurement.
double DetectionOutputSnr(std::size_t cells);

// The output SNR above which the error follows the Cramer-Rao bound: the
// detection level plus 12 dB (from the accuracy study in docs/measure.md:
// below it, sidelobes and noise cells outshine the peak now and then).
double BoundThresholdOutputSnr(std::size_t cells);

}  // namespace tuka_tool

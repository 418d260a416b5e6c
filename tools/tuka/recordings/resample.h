// A signal brought to another sample rate by band-limited (FFT) resampling,
// for recordings made at different rates.
#pragma once

#include "recordings/iq_signal.h"
#include "recordings/parallel_blocks.h"

namespace tuka_tool {

// The signal at `rate_hz`, when the two rates stand in a ratio p/q of whole
// numbers up to 10^5 whose prime factors are 2, 3, 5 and 7 (as sample rates
// of receivers do): its spectrum, zero-padded to a multiple of q, is cut or
// padded to the same multiple of p. The band above the lower of the two
// Nyquist frequencies is dropped. Throws std::invalid_argument for any other
// ratio.
IqSignal Resample(const IqSignal& signal, double rate_hz, Workers threads);

}  // namespace tuka_tool

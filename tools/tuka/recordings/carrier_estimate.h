// The carrier frequency of one recording: the periodogram's peak, refined
// to the maximum of the continuous periodogram (the maximum-likelihood
// estimate of a tone), on the M-th power of the samples for an M-PSK carrier
// (the power strips the modulation and leaves a tone at M times the
// carrier's offset). Its bound is Rife and Boorstyn's (IEEE Trans. IT 20(5),
// 1974): var(omega) = 6 / (SNR T^2 N (N^2 - 1)) for N samples T apart, at
// the tone's SNR = A^2 / (noise variance per complex sample), divided by
// M^2 for the carrier.
#pragma once

#include "recordings/iq_signal.h"
#include "recordings/parallel_blocks.h"

namespace tuka_tool {

struct CarrierEstimate {
  double frequency_hz = 0.0;   // on the recording's radio-frequency scale
  double sigma_hz = 0.0;       // the bound at the measured SNR
  double tone_snr_db = 0.0;    // of the (M-th power) tone, per sample
  double output_snr_db = 0.0;  // N times that: the periodogram peak over its noise
  bool below_threshold = false;
  unsigned power = 1;
};

// Estimates; throws std::invalid_argument when power is 0, and InputError
// (naming `name`) for fewer than 16 samples, silence or samples without
// noise ("no signal"), and when no peak stands above the noise.
CarrierEstimate EstimateCarrier(const IqSignal& signal, unsigned power, const std::string& name,
                                Workers threads);

}  // namespace tuka_tool

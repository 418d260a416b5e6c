// The cross-ambiguity peak refined from its coarse cell to the maximum of
// the exact surface: the delay continuous (a phase ramp on the second
// signal's spectrum: band-limited fractional delay), the Doppler continuous.
// This is the maximum-likelihood estimate in white noise, which reaches the
// Cramer-Rao bound above the threshold SNR.
#pragma once

#include <complex>
#include <cstddef>

namespace tuka_tool {

struct CafRefineRequest {
  const std::complex<float>* first = nullptr;   // count samples
  const std::complex<float>* second = nullptr;  // count samples, second[i] pairs with first[i]
  std::size_t count = 0;
  double lag_samples = 0.0;  // starting point: second(i + lag) pairs with first(i)
  double doppler_hz = 0.0;   // starting point
  double sample_rate_hz = 0.0;
  unsigned threads = 0;
};

struct CafPeak {
  double lag_samples = 0.0;
  double doppler_hz = 0.0;
  std::complex<double> value;        // A at the peak
  double correlation = 0.0;          // |A| / sqrt(E1 E2), in [0, 1]
  double rms_bandwidth_rad_s = 0.0;  // of the common signal, from the cross-spectrum
  std::size_t transforms = 0;        // FFTs of fft_size points done
  std::size_t fft_size = 0;
  double noise_bandwidth_hz = 0.0;     // the band kept: the signal's (see signal_band.h)
  double rms_radian_duration_s = 0.0;  // of the integration window: 2 pi times the rms duration
};

// Both signals are first kept to the band their common signal occupies;
// then alternates Newton steps in Doppler (delay held) and delay (Doppler held)
// until both settle to 1e-4 of a sample and of 1/T. Throws
// std::invalid_argument when count < 16.
CafPeak RefineCafPeak(const CafRefineRequest& request);

}  // namespace tuka_tool

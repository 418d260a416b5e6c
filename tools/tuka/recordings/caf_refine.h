// The cross-ambiguity peak refined from its coarse cell to the maximum of
// the exact surface: the delay continuous (a phase ramp on the second
// signal's spectrum: band-limited fractional delay), the Doppler continuous.
// This is the maximum-likelihood estimate in white noise, which reaches the
// Cramer-Rao bound above the threshold SNR.
#pragma once

#include <complex>
#include <cstddef>

#include "recordings/parallel_blocks.h"

namespace tuka_tool {

struct CafRefineRequest {
  const std::complex<float>* first = nullptr;   // count samples
  const std::complex<float>* second = nullptr;  // count samples, second[i] pairs with first[i]
  std::size_t count = 0;
  double lag_samples = 0.0;  // starting point: second(i + lag) pairs with first(i)
  double doppler_hz = 0.0;   // starting point
  double sample_rate_hz = 0.0;
  Workers threads = 0;
  // A Doppler rate searched over +-this (Hz/s); 0: none searched, the rate
  // the data show is only estimated.
  double max_doppler_rate_hz_s = 0.0;
};

struct CafPeak {
  double lag_samples = 0.0;
  double doppler_hz = 0.0;
  std::complex<double> value;        // A at the peak
  double correlation = 0.0;          // |A| / sqrt(E1 E2), in [0, 1]
  double rms_bandwidth_rad_s = 0.0;  // of the common signal about its centroid
  double centroid_hz = 0.0;          // of the common signal, on the first's scale
  std::size_t transforms = 0;        // FFTs of fft_size points done
  std::size_t fft_size = 0;
  double noise_bandwidth_hz = 0.0;     // the band kept: the signal's (see signal_band.h)
  double rms_radian_duration_s = 0.0;  // of the integration window: 2 pi times the rms duration
  // The sigmas from the spread of the products about the fitted phase
  // (phase_polynomial_fit.h): across the frequency bins for the delay,
  // across time blocks for the Doppler, which is that of the middle sample.
  double delay_spread_sigma_s = 0.0;
  double doppler_spread_sigma_hz = 0.0;
  // The Doppler rate: searched and fitted when asked for, else the one the
  // products show (fitted, not applied to doppler_hz).
  double doppler_rate_hz_s = 0.0;
  double doppler_rate_sigma_hz_s = 0.0;
};

// Both signals are first kept to the band their common signal occupies;
// then alternates Newton steps in Doppler (delay held) and delay (Doppler held)
// until both settle to 1e-4 of a sample and of 1/T; with a Doppler rate
// range, the rate and the Doppler are then searched and fitted on time
// blocks of the products. Throws
// std::invalid_argument when count < 16.
CafPeak RefineCafPeak(const CafRefineRequest& request);

}  // namespace tuka_tool

// Synthetic recordings: carriers through paths of known delay and Doppler,
// in white noise, reproducible from a seed.
#pragma once

#include <complex>
#include <cstdint>
#include <vector>

namespace tuka_tool {

struct SyntheticCarrier {
  bool qpsk = true;  // QPSK with root-raised-cosine pulses; else a plain tone (CW)
  double symbol_rate_hz = 0.0;
  double rolloff = 0.35;
  std::uint64_t symbol_seed = 1;  // the same seed gives the same symbols on every path
  double cn0_hz =
      1.0;  // carrier power over the noise density C/N0 (linear, Hz), with AddWhiteNoise's psd 1
  bool bpsk = false;  // with qpsk: binary symbols (BPSK) instead
};

// One path of a carrier into a recording: the carrier, transmitted at radio
// frequency carrier_hz, arrives delay_s later and doppler_hz higher.
struct SyntheticPath {
  double carrier_hz = 0.0;
  double delay_s = 0.0;
  double doppler_hz = 0.0;
  double phase_rad = 0.0;
  double doppler_rate_hz_s = 0.0;  // the Doppler is doppler_hz + rate t at the scene's instant t
};

// Adds the carrier through the path to `samples` (rate sample_rate_hz, tuned
// to center_hz, samples[0] taken at start_s on the scene's clock):
// s(t - delay) exp(2 pi j (carrier + doppler - center) t + phase), with s
// the pulse train evaluated at the delayed instants (band-limited, exact
// for any delay). The mean |s|^2 is cn0_hz: the carrier-to-noise density
// once the noise has psd 1.
// The same samples for any thread count (0: all cores).
void AddCarrier(std::vector<std::complex<float>>& samples, double sample_rate_hz, double center_hz,
                double start_s, const SyntheticCarrier& carrier, const SyntheticPath& path,
                unsigned threads = 1);

// Adds complex white Gaussian noise of `psd` per hertz (variance
// psd * sample_rate per sample), from `seed` (Box-Muller on the 64-bit
// Mersenne Twister: the same numbers with every standard library).
void AddWhiteNoise(std::vector<std::complex<float>>& samples, double sample_rate_hz, double psd,
                   std::uint64_t seed);

}  // namespace tuka_tool

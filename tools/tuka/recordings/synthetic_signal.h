// Synthetic recordings: carriers through paths of known delay and Doppler,
// in white noise, reproducible from a seed.
#pragma once

#include <complex>
#include <cstdint>
#include <vector>

#include "random/gaussian_noise.h"
#include "recordings/parallel_blocks.h"

namespace tuka_tool {

struct SyntheticCarrier {
  bool qpsk = true;  // QPSK with root-raised-cosine pulses; else a plain tone (CW)
  double symbol_rate_hz = 0.0;
  double rolloff = 0.35;
  std::uint64_t symbol_seed = 1;  // the same seed gives the same symbols on every path
  double cn0_hz =
      1.0;  // carrier power over the noise density C/N0 (linear, Hz), with AddWhiteNoise's psd 1
  bool bpsk = false;               // with qpsk: binary symbols (BPSK) instead
  std::int64_t symbol_period = 0;  // > 0: the symbols repeat every this many (a periodic signal)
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

// The m-th QPSK (or BPSK) symbol of a seed, unit power: a hash, so that any
// symbol comes out the same on any path without generating those before it.
std::complex<double> SyntheticSymbol(std::uint64_t seed, std::int64_t m, bool binary);

// Adds the carrier through the path to `samples` (rate sample_rate_hz, tuned
// to center_hz, samples[0] taken at start_s on the scene's clock):
// s(t - delay) exp(2 pi j (carrier + doppler - center) t + phase), with s
// the pulse train evaluated at the delayed instants (band-limited, exact
// for any delay). The mean |s|^2 is cn0_hz: the carrier-to-noise density
// once the noise has psd 1.
// The same samples for any thread count (0: all cores).
void AddCarrier(std::vector<std::complex<float>>& samples, double sample_rate_hz, double center_hz,
                double start_s, const SyntheticCarrier& carrier, const SyntheticPath& path,
                Workers threads = 1);

// A carrier through a path, made ready to add to any run of a recording's
// samples: its pulse tabulated once (phases of 1/1024 symbol, 4-point
// interpolation: within 1e-11 of the pulse), its amplitude and offset.
struct PreparedCarrier {
  SyntheticCarrier carrier;
  SyntheticPath path;
  double amplitude = 0.0;  // sqrt(cn0_hz / the pulse train's power)
  double offset_hz = 0.0;  // carrier + Doppler - tuning
  std::vector<double> pulse_rows;
};

PreparedCarrier PrepareCarrier(const SyntheticCarrier& carrier, const SyntheticPath& path,
                               double center_hz);

// AddCarrier for samples[0, count), which are the recording's samples
// first, first + 1, ...: the same values as AddCarrier gives them, on one
// thread.
void AddCarrierSamples(std::complex<float>* samples, std::size_t count, std::size_t first,
                       double sample_rate_hz, double start_s, const PreparedCarrier& prepared);

// Adds complex white Gaussian noise of `psd` per hertz (variance
// psd * sample_rate per sample), from `seed` (Box-Muller on the 64-bit
// Mersenne Twister: the same numbers with every standard library).
void AddWhiteNoise(std::vector<std::complex<float>>& samples, double sample_rate_hz, double psd,
                   std::uint64_t seed);

// AddWhiteNoise a run of samples at a time: the next `count` deviates of
// `noise` (each an engine's two draws, in order), scaled to
// `component_deviation`, added to samples[0, count). Runs after runs give
// the numbers of one AddWhiteNoise over them all, for any thread count.
void AddWhiteNoiseSamples(std::complex<float>* samples, std::size_t count, GaussianNoise& noise,
                          double component_deviation, Workers threads);

}  // namespace tuka_tool

#include "recordings/synthetic_signal.h"

#include <cmath>

#include "random/gaussian_noise.h"
#include "recordings/parallel_blocks.h"
#include "recordings/rrc_pulse.h"

namespace tuka_tool {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kPulseSpanSymbols = 12;  // each side; the tails beyond are below 1e-3

// The m-th QPSK (or BPSK) symbol of a seed, unit power: a hash, so that any
// symbol comes out the same on any path without generating those before it.
std::complex<double> Symbol(std::uint64_t seed, std::int64_t m, bool binary) {
  std::uint64_t z =
      seed * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(m) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  if (binary) return {z & 1 ? 1.0 : -1.0, 0.0};
  const double a = 1 / std::sqrt(2.0);
  return {z & 1 ? a : -a, z & 2 ? a : -a};
}

// Mean power of the unit-symbol pulse train: the pulse's energy per symbol.
double PulseTrainPower(double rolloff) {
  double energy = 0.0;
  const int steps = 64;
  for (int i = -kPulseSpanSymbols * steps; i <= kPulseSpanSymbols * steps; ++i) {
    const double h = RootRaisedCosine(static_cast<double>(i) / steps, rolloff);
    energy += h * h / steps;
  }
  return energy;
}

}  // namespace

void AddCarrier(std::vector<std::complex<float>>& samples, double sample_rate_hz, double center_hz,
                double start_s, const SyntheticCarrier& carrier, const SyntheticPath& path,
                unsigned threads) {
  const double amplitude =
      std::sqrt(carrier.cn0_hz / (carrier.qpsk ? PulseTrainPower(carrier.rolloff) : 1.0));
  const double offset_hz = path.carrier_hz + path.doppler_hz - center_hz;
  ForEachBlock(samples.size(), threads, [&](std::size_t begin, std::size_t end) {
    for (std::size_t n = begin; n < end; ++n) {
      const double t = start_s + static_cast<double>(n) / sample_rate_hz;
      std::complex<double> s = 1.0;
      if (carrier.qpsk) {
        const double u = (t - path.delay_s) * carrier.symbol_rate_hz;  // in symbols
        const auto centre = static_cast<std::int64_t>(std::floor(u));
        s = 0.0;
        for (std::int64_t m = centre - kPulseSpanSymbols; m <= centre + kPulseSpanSymbols; ++m)
          s += Symbol(carrier.symbol_seed, m, carrier.bpsk) *
               RootRaisedCosine(u - static_cast<double>(m), carrier.rolloff);
      }
      // The phase from the instant, reduced in two steps to keep its digits.
      const double cycles = offset_hz * t + 0.5 * path.doppler_rate_hz_s * t * t;
      const double phase = 2 * kPi * (cycles - std::floor(cycles)) + path.phase_rad;
      samples[n] += std::complex<float>(amplitude * s * std::polar(1.0, phase));
    }
  });
}

void AddWhiteNoise(std::vector<std::complex<float>>& samples, double sample_rate_hz, double psd,
                   std::uint64_t seed) {
  GaussianNoise noise = MakeGaussianNoise(seed);
  const double sigma = std::sqrt(psd * sample_rate_hz / 2);  // per component
  for (std::complex<float>& x : samples) {
    x += std::complex<float>(NextComplexGaussian(noise, sigma));
  }
}

}  // namespace tuka_tool

#include "recordings/synthetic_signal.h"

#include <algorithm>
#include <cmath>

#include "random/gaussian_noise.h"
#include "recordings/parallel_blocks.h"
#include "recordings/rrc_pulse.h"

namespace tuka_tool {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kPulseSpanSymbols = 12;  // each side; the tails beyond are below 1e-3
constexpr int kPulseTaps = 2 * kPulseSpanSymbols + 1;
constexpr int kPulseRows = 1024;  // tabulated phases per symbol
// Samples between phases taken from the instant: the rotation carried
// between them drifts by ~1e-16 rad a sample.
constexpr std::size_t kPhaseAnchor = 64;

}  // namespace

std::complex<double> SyntheticSymbol(std::uint64_t seed, std::int64_t m, bool binary) {
  std::uint64_t z =
      seed * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(m) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  if (binary) return {z & 1 ? 1.0 : -1.0, 0.0};
  const double a = 1 / std::sqrt(2.0);
  return {z & 1 ? a : -a, z & 2 ? a : -a};
}

namespace {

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

// 2 pi times the fraction of `cycles`: reduced before the multiplication to
// keep its digits.
double TurnOf(double cycles) { return 2 * kPi * (cycles - std::floor(cycles)); }

}  // namespace

PreparedCarrier PrepareCarrier(const SyntheticCarrier& carrier, const SyntheticPath& path,
                               double center_hz) {
  PreparedCarrier p{carrier, path, 0.0, 0.0, {}};
  p.amplitude = std::sqrt(carrier.cn0_hz / (carrier.qpsk ? PulseTrainPower(carrier.rolloff) : 1.0));
  p.offset_hz = path.carrier_hz + path.doppler_hz - center_hz;
  if (!carrier.qpsk) return p;
  // Row q holds h((q - 1) / R + d) for d = -span..span: rows -1..R+1 of the
  // phase, for interpolating between rows q and q + 1 from four.
  p.pulse_rows.resize(static_cast<std::size_t>(kPulseRows + 3) * kPulseTaps);
  for (int q = 0; q < kPulseRows + 3; ++q) {
    for (int j = 0; j < kPulseTaps; ++j) {
      const double t = static_cast<double>(q - 1) / kPulseRows + (j - kPulseSpanSymbols);
      p.pulse_rows[static_cast<std::size_t>(q) * kPulseTaps + j] =
          RootRaisedCosine(t, carrier.rolloff);
    }
  }
  return p;
}

void AddCarrierSamples(std::complex<float>* samples, std::size_t count, std::size_t first,
                       double sample_rate_hz, double start_s, const PreparedCarrier& prepared) {
  if (count == 0) return;
  const SyntheticCarrier& carrier = prepared.carrier;
  const SyntheticPath& path = prepared.path;
  const auto instant = [&](std::size_t n) {
    return start_s + static_cast<double>(first + n) / sample_rate_hz;
  };
  const auto symbols_at = [&](std::size_t n) {
    return (instant(n) - path.delay_s) * carrier.symbol_rate_hz;
  };
  // The symbols this run reaches, each hashed once.
  std::vector<std::complex<double>> symbols;
  std::int64_t lowest = 0;
  if (carrier.qpsk) {
    lowest = static_cast<std::int64_t>(std::floor(symbols_at(0))) - kPulseSpanSymbols - 1;
    const auto highest =
        static_cast<std::int64_t>(std::floor(symbols_at(count - 1))) + kPulseSpanSymbols + 1;
    const std::int64_t period = carrier.symbol_period;
    for (std::int64_t m = lowest; m <= highest; ++m)
      symbols.push_back(SyntheticSymbol(
          carrier.symbol_seed, period > 0 ? ((m % period) + period) % period : m, carrier.bpsk));
  }
  const double dt = 1 / sample_rate_hz;
  const auto cycles_at = [&](double t) {
    return prepared.offset_hz * t + 0.5 * path.doppler_rate_hz_s * t * t;
  };
  const std::complex<double> chirp = std::polar(1.0, TurnOf(path.doppler_rate_hz_s * dt * dt));
  std::complex<double> rotation, turn;
  for (std::size_t n = 0; n < count; ++n) {
    const double t = instant(n);
    std::complex<double> s = 1.0;
    if (carrier.qpsk) {
      const double u = (t - path.delay_s) * carrier.symbol_rate_hz;  // in symbols
      const double whole = std::floor(u);
      const double x = (u - whole) * kPulseRows;
      const int row = std::min(static_cast<int>(x), kPulseRows - 1);
      const double mu = x - row;
      // Lagrange weights of rows row-1 .. row+2 at mu.
      const double w0 = -mu * (mu - 1) * (mu - 2) / 6;
      const double w1 = (mu + 1) * (mu - 1) * (mu - 2) / 2;
      const double w2 = -(mu + 1) * mu * (mu - 2) / 2;
      const double w3 = (mu + 1) * mu * (mu - 1) / 6;
      const double* r0 = prepared.pulse_rows.data() + static_cast<std::size_t>(row) * kPulseTaps;
      const double* r1 = r0 + kPulseTaps;
      const double* r2 = r1 + kPulseTaps;
      const double* r3 = r2 + kPulseTaps;
      // Tap j is symbol whole + span - j, at u - m = frac + j - span.
      const std::complex<double>* a =
          symbols.data() + (static_cast<std::int64_t>(whole) + kPulseSpanSymbols - lowest);
      double re = 0.0, im = 0.0;
      for (int j = 0; j < kPulseTaps; ++j) {
        const double h = w0 * r0[j] + w1 * r1[j] + w2 * r2[j] + w3 * r3[j];
        re += a[-j].real() * h;
        im += a[-j].imag() * h;
      }
      s = {re, im};
    }
    // The phase from the instant at every anchor; between, turned sample by
    // sample by the step, itself turned by the rate's chirp.
    // Anchors at the recording's index, so that any split gives the same.
    const std::size_t past_anchor = (first + n) % kPhaseAnchor;
    if (n == 0 || past_anchor == 0) {
      const double anchor_t =
          start_s + static_cast<double>(first + n - past_anchor) / sample_rate_hz;
      rotation = std::polar(prepared.amplitude, TurnOf(cycles_at(anchor_t)) + path.phase_rad);
      const double step = dt * (prepared.offset_hz + path.doppler_rate_hz_s * anchor_t) +
                          0.5 * path.doppler_rate_hz_s * dt * dt;
      turn = std::polar(1.0, TurnOf(step));
      for (std::size_t k = 0; k < past_anchor; ++k) {
        rotation *= turn;
        turn *= chirp;
      }
    }
    samples[n] += std::complex<float>(s * rotation);
    rotation *= turn;
    turn *= chirp;
  }
}

void AddCarrier(std::vector<std::complex<float>>& samples, double sample_rate_hz, double center_hz,
                double start_s, const SyntheticCarrier& carrier, const SyntheticPath& path,
                Workers threads) {
  const PreparedCarrier prepared = PrepareCarrier(carrier, path, center_hz);
  ForEachBlock(samples.size(), threads, [&](std::size_t begin, std::size_t end) {
    AddCarrierSamples(samples.data() + begin, end - begin, begin, sample_rate_hz, start_s,
                      prepared);
  });
}

void AddWhiteNoiseSamples(std::complex<float>* samples, std::size_t count, GaussianNoise& noise,
                          double component_deviation, Workers threads) {
  // The engine's draws are sequential; their transform is not.
  constexpr std::size_t kRun = std::size_t{1} << 18;
  std::vector<std::uint64_t> draws;
  for (std::size_t begin = 0; begin < count; begin += kRun) {
    const std::size_t run = std::min(kRun, count - begin);
    draws.resize(2 * run);
    for (std::uint64_t& d : draws) d = noise.engine();
    std::complex<float>* x = samples + begin;
    ForEachBlock(run, threads, [&](std::size_t from, std::size_t to) {
      for (std::size_t n = from; n < to; ++n)
        x[n] += std::complex<float>(
            ComplexGaussianOfDraws(draws[2 * n], draws[2 * n + 1], component_deviation));
    });
  }
}

void AddWhiteNoise(std::vector<std::complex<float>>& samples, double sample_rate_hz, double psd,
                   std::uint64_t seed) {
  GaussianNoise noise = MakeGaussianNoise(seed);
  const double sigma = std::sqrt(psd * sample_rate_hz / 2);  // per component
  AddWhiteNoiseSamples(samples.data(), samples.size(), noise, sigma, 1);
}

}  // namespace tuka_tool

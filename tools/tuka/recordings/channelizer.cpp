#include "recordings/channelizer.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "recordings/parallel_blocks.h"

namespace tuka_tool {

namespace {

constexpr double kPi = 3.14159265358979323846;

double BesselI0(double x) {
  double sum = 1.0, term = 1.0;
  for (int k = 1; k < 50; ++k) {
    term *= (x / (2 * k)) * (x / (2 * k));
    sum += term;
    if (term < 1e-17 * sum) break;
  }
  return sum;
}

// Low-pass taps for cutoff `cutoff` and transition `transition` (both as
// fractions of the sample rate), 60 dB Kaiser design, odd length, unit DC gain.
std::vector<double> LowPassTaps(double cutoff, double transition) {
  const double attenuation_db = 60.0;
  const double beta = 0.1102 * (attenuation_db - 8.7);
  int half =
      static_cast<int>(std::ceil((attenuation_db - 8.0) / (2.285 * 2 * kPi * transition) / 2));
  if (half < 4) half = 4;
  std::vector<double> taps(2 * half + 1);
  double sum = 0.0;
  for (int n = -half; n <= half; ++n) {
    const double r = static_cast<double>(n) / half;
    const double window = BesselI0(beta * std::sqrt(1 - r * r)) / BesselI0(beta);
    const double sinc = n == 0 ? 2 * cutoff : std::sin(2 * kPi * cutoff * n) / (kPi * n);
    taps[n + half] = sinc * window;
    sum += taps[n + half];
  }
  for (double& t : taps) t /= sum;
  return taps;
}

}  // namespace

IqSignal ExtractChannel(const IqSignal& wide, const ChannelRequest& channel, unsigned threads) {
  const double rate = wide.sample_rate_hz;
  const double offset_hz = channel.center_hz - wide.center_frequency_hz;
  if (!(channel.bandwidth_hz > 0) || std::abs(offset_hz) + channel.bandwidth_hz / 2 > rate / 2)
    throw std::invalid_argument("the band does not fit inside the recording's");
  const auto factor =
      static_cast<std::size_t>(std::max(1.0, std::floor(rate / (1.25 * channel.bandwidth_hz))));
  const double out_rate = rate / static_cast<double>(factor);
  const double cutoff = channel.bandwidth_hz / 2 / rate;
  // The band from out_rate - bandwidth/2 on folds onto the kept band's edge.
  const double transition = std::max((out_rate - channel.bandwidth_hz) / rate, 0.02 * cutoff);
  const std::vector<double> taps = LowPassTaps(cutoff + transition / 2, transition);
  const std::ptrdiff_t half = static_cast<std::ptrdiff_t>(taps.size() / 2);
  const std::ptrdiff_t n_in = static_cast<std::ptrdiff_t>(wide.samples.size());

  IqSignal out;
  out.sample_rate_hz = out_rate;
  out.center_frequency_hz = channel.center_hz;
  out.center_frequency_known = wide.center_frequency_known;
  out.first_sample_time = wide.first_sample_time;
  out.samples.resize((wide.samples.size() + factor - 1) / factor);
  const double step = -2 * kPi * offset_hz / rate;
  ForEachBlock(out.samples.size(), threads, [&](std::size_t begin, std::size_t end) {
    for (std::size_t k = begin; k < end; ++k) {
      const std::ptrdiff_t centre = static_cast<std::ptrdiff_t>(k * factor);
      std::complex<double> sum = 0.0;
      const std::ptrdiff_t lo = std::max<std::ptrdiff_t>(0, centre - half);
      const std::ptrdiff_t hi = std::min<std::ptrdiff_t>(n_in - 1, centre + half);
      // The mixer's phase is exact at each input sample: n * step, reduced.
      std::complex<double> rotor =
          std::polar(1.0, std::fmod(step * static_cast<double>(lo), 2 * kPi));
      const std::complex<double> turn = std::polar(1.0, step);
      for (std::ptrdiff_t n = lo; n <= hi; ++n) {
        const std::complex<float> x = wide.samples[static_cast<std::size_t>(n)];
        sum +=
            taps[static_cast<std::size_t>(n - centre + half)] * (std::complex<double>(x) * rotor);
        rotor *= turn;
      }
      out.samples[k] = std::complex<float>(sum);
    }
  });
  return out;
}

}  // namespace tuka_tool

/*
 * Cuts one frequency band out of a wide recording: the samples are mixed so that the band's centre
 * falls at zero, low-pass filtered and decimated in one pass. PlanChannel first fixes the
 * decimation, the taps and the mixer step; ChannelOf then sizes the output, and FilterOutputs
 * fills it. One ExtractChannel works on samples already in memory, the other decodes a span chunk
 * by chunk, and both run the same filter. Sample indices count from the start of the span,
 * whichever chunk holds them, which keeps the mixer's phase continuous across chunks and threads.
 */
#include "recordings/channelizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "recordings/parallel_blocks.h"

namespace tuka_tool {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Sums the power series of the modified Bessel function, each term got from the last by the factor
// (x / 2k)^2, until a term no longer changes a double.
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
  // Half the filter length grows as the transition narrows, about 1.81 / transition: a transition
  // of 0.025 gives 73, hence 147 taps.
  int half =
      static_cast<int>(std::ceil((attenuation_db - 8.0) / (2.285 * 2 * kPi * transition) / 2));
  if (half < 4) half = 4;
  std::vector<double> taps(2 * half + 1);
  double sum = 0.0;
  for (int n = -half; n <= half; ++n) {
    const double r = static_cast<double>(n) / half;
    const double window = BesselI0(beta * std::sqrt(1 - r * r)) / BesselI0(beta);
    // At n = 0 the quotient would be 0 / 0, so its limit is used.
    const double sinc = n == 0 ? 2 * cutoff : std::sin(2 * kPi * cutoff * n) / (kPi * n);
    taps[n + half] = sinc * window;
    sum += taps[n + half];
  }
  for (double& t : taps) t /= sum;
  return taps;
}

// The filter and decimation for a band of a recording at `rate` tuned to
// `tuned_hz`.
struct ChannelPlan {
  std::size_t factor = 1;
  double out_rate = 0.0;
  // Odd in number; the middle tap falls on the output's own input sample.
  std::vector<double> taps;
  double step = 0.0;  // the mixer's turn per input sample (rad)
};

ChannelPlan PlanChannel(double rate, double tuned_hz, const ChannelRequest& channel) {
  const double offset_hz = channel.center_hz - tuned_hz;
  // Written as a negation so that a NaN bandwidth is refused too. A band that just touches the
  // recording's edge is accepted.
  if (!(channel.bandwidth_hz > 0) || std::abs(offset_hz) + channel.bandwidth_hz / 2 > rate / 2)
    throw std::invalid_argument("the band does not fit inside the recording's");
  ChannelPlan plan;
  // Keeps the output rate at least 1.25 times the bandwidth wherever it decimates. For 1 MHz and a
  // 100 kHz band the factor is 8 and the output rate 125 kHz; the filter then passes up to 50 kHz
  // and stops from 75 kHz.
  plan.factor =
      static_cast<std::size_t>(std::max(1.0, std::floor(rate / (1.25 * channel.bandwidth_hz))));
  plan.out_rate = rate / static_cast<double>(plan.factor);
  const double cutoff = channel.bandwidth_hz / 2 / rate;
  // The band from out_rate - bandwidth/2 on folds onto the kept band's edge.
  const double transition = std::max((plan.out_rate - channel.bandwidth_hz) / rate, 0.02 * cutoff);
  // The cutoff given is the middle of the transition, so the band's edge stays in the passband.
  // The floor on the transition matters when the band nearly fills the recording: it would
  // otherwise reach 0 and the tap count would be unbounded.
  plan.taps = LowPassTaps(cutoff + transition / 2, transition);
  plan.step = -2 * kPi * offset_hz / rate;
  return plan;
}

// Outputs [k0, k1) from the inputs in[n - in_first] (n < n_total overall),
// which must hold every input their taps reach.
void FilterOutputs(const ChannelPlan& plan, const std::complex<float>* in, std::ptrdiff_t in_first,
                   std::ptrdiff_t n_total, std::size_t k0, std::size_t k1, std::complex<float>* out,
                   Workers threads) {
  const std::ptrdiff_t half = static_cast<std::ptrdiff_t>(plan.taps.size() / 2);
  ForEachBlock(k1 - k0, threads, [&](std::size_t begin, std::size_t end) {
    for (std::size_t k = k0 + begin; k < k0 + end; ++k) {
      const std::ptrdiff_t centre = static_cast<std::ptrdiff_t>(k * plan.factor);
      std::complex<double> sum = 0.0;
      // Taps that reach past either end of the span are skipped, as if the inputs there were zero,
      // so the first and last outputs are attenuated.
      const std::ptrdiff_t lo = std::max<std::ptrdiff_t>(0, centre - half);
      const std::ptrdiff_t hi = std::min<std::ptrdiff_t>(n_total - 1, centre + half);
      // The mixer's phase is exact at each input sample: n * step, reduced.
      std::complex<double> rotor =
          std::polar(1.0, std::fmod(plan.step * static_cast<double>(lo), 2 * kPi));
      // The rotor restarts for each output, so rounding in the repeated product builds up over one
      // filter length at most.
      const std::complex<double> turn = std::polar(1.0, plan.step);
      for (std::ptrdiff_t n = lo; n <= hi; ++n) {
        const std::complex<float> x = in[n - in_first];
        sum += plan.taps[static_cast<std::size_t>(n - centre + half)] *
               (std::complex<double>(x) * rotor);
        rotor *= turn;
      }
      out[k - k0] = std::complex<float>(sum);
    }
  });
}

IqSignal ChannelOf(const IqSignal& wide, const ChannelPlan& plan, const ChannelRequest& channel,
                   std::size_t inputs) {
  IqSignal out;
  out.sample_rate_hz = plan.out_rate;
  out.center_frequency_hz = channel.center_hz;
  out.center_frequency_known = wide.center_frequency_known;
  out.first_sample_time = wide.first_sample_time;
  // Rounded up, since output k sits on input k * factor: 10 inputs at factor 4 give outputs at 0,
  // 4 and 8. Output 0 sits on input 0 and the taps are symmetric, so the start time carries over
  // unchanged.
  out.samples.resize((inputs + plan.factor - 1) / plan.factor);
  return out;
}

}  // namespace

IqSignal ExtractChannel(const IqSignal& wide, const ChannelRequest& channel, Workers threads) {
  const ChannelPlan plan = PlanChannel(wide.sample_rate_hz, wide.center_frequency_hz, channel);
  IqSignal out = ChannelOf(wide, plan, channel, wide.samples.size());
  FilterOutputs(plan, wide.samples.data(), 0, static_cast<std::ptrdiff_t>(wide.samples.size()), 0,
                out.samples.size(), out.samples.data(), threads);
  return out;
}

IqSignal ExtractChannel(const Recording& recording, const SpanRequest& span,
                        const ChannelRequest& channel, Workers threads, std::size_t chunk_inputs,
                        const std::function<void(std::size_t, std::size_t)>& progress) {
  const RecordingSpan located = LocateRecordingSpan(recording, span);
  const ChannelPlan plan =
      PlanChannel(recording.sample_rate_hz, located.signal.center_frequency_hz, channel);
  const std::size_t inputs = static_cast<std::size_t>(located.end - located.first);
  IqSignal out = ChannelOf(located.signal, plan, channel, inputs);
  const std::ptrdiff_t half = static_cast<std::ptrdiff_t>(plan.taps.size() / 2);
  const auto n_total = static_cast<std::ptrdiff_t>(inputs);
  // Counted in outputs, at least one even when chunk_inputs is below the factor.
  const std::size_t per_chunk = std::max<std::size_t>(1, chunk_inputs / plan.factor);
  std::vector<std::complex<float>> buffer;
  float scale = 0.0f;  // one factor for every chunk, set by the first
  for (std::size_t k0 = 0; k0 < out.samples.size(); k0 += per_chunk) {
    const std::size_t k1 = std::min(out.samples.size(), k0 + per_chunk);
    const std::ptrdiff_t lo =
        std::max<std::ptrdiff_t>(0, static_cast<std::ptrdiff_t>(k0 * plan.factor) - half);
    const std::ptrdiff_t hi = std::min<std::ptrdiff_t>(
        n_total - 1, static_cast<std::ptrdiff_t>((k1 - 1) * plan.factor) + half);
    // Adjacent chunks overlap by the filter's reach, and those inputs are decoded twice. With
    // factor 8, half 73 and 1000 outputs a chunk, the second needs inputs 7927 to 16065.
    buffer.resize(static_cast<std::size_t>(hi - lo + 1));
    DecodeRecordingSamples(recording, located.first + static_cast<std::uint64_t>(lo), buffer.size(),
                           buffer.data(), &scale);
    FilterOutputs(plan, buffer.data(), lo, n_total, k0, k1, out.samples.data() + k0, threads);
    if (progress) progress(k0 / per_chunk + 1, (out.samples.size() + per_chunk - 1) / per_chunk);
  }
  return out;
}

}  // namespace tuka_tool

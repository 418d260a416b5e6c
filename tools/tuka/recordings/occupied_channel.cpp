#include "recordings/occupied_channel.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "recordings/fft.h"
#include "recordings/parallel_blocks.h"

namespace tuka_tool {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr std::size_t kFrame = 4096;
constexpr std::size_t kFramesPerChunk = 1024;  // 32 MB of samples read at a time
constexpr std::size_t kFramesPerGroup = 16;    // summed together, then in order: thread-independent

struct AveragedSpectrum {
  std::vector<double> power;  // per bin, FFT order
  std::size_t frames = 0;
};

// The mean power spectrum of the span's whole frames.
AveragedSpectrum Average(const Recording& recording, const SpanRequest& span,
                         const OccupiedChannelRequest& request, std::size_t& chunks_done,
                         std::size_t chunks) {
  const RecordingSpan located = LocateRecordingSpan(recording, span);
  AveragedSpectrum s;
  s.power.assign(kFrame, 0.0);
  s.frames = static_cast<std::size_t>(located.end - located.first) / kFrame;
  const FftPlan plan(kFrame);
  std::vector<float> window(kFrame);
  for (std::size_t i = 0; i < kFrame; ++i)
    window[i] = static_cast<float>(0.5 - 0.5 * std::cos(2 * kPi * (i + 0.5) / kFrame));
  std::vector<std::complex<float>> chunk;
  float scale = 0.0f;  // one factor for the whole span, set by the first chunk
  for (std::size_t f0 = 0; f0 < s.frames; f0 += kFramesPerChunk) {
    const std::size_t frames = std::min(kFramesPerChunk, s.frames - f0);
    chunk.resize(frames * kFrame);
    DecodeRecordingSamples(recording, located.first + f0 * kFrame, chunk.size(), chunk.data(),
                           &scale);
    const std::size_t groups = (frames + kFramesPerGroup - 1) / kFramesPerGroup;
    std::vector<std::vector<double>> partial(groups, std::vector<double>(kFrame, 0.0));
    ForEachBlock(groups, request.threads, [&](std::size_t begin, std::size_t end) {
      std::vector<std::complex<float>> in(kFrame), out(kFrame);
      for (std::size_t g = begin; g < end; ++g)
        for (std::size_t f = g * kFramesPerGroup; f < std::min(frames, (g + 1) * kFramesPerGroup);
             ++f) {
          for (std::size_t i = 0; i < kFrame; ++i) in[i] = chunk[f * kFrame + i] * window[i];
          plan.Forward(in.data(), out.data());
          for (std::size_t k = 0; k < kFrame; ++k) partial[g][k] += std::norm(out[k]);
        }
    });
    for (const std::vector<double>& p : partial)
      for (std::size_t k = 0; k < kFrame; ++k) s.power[k] += p[k];
    if (request.progress) request.progress(++chunks_done, chunks);
  }
  for (double& p : s.power) p /= static_cast<double>(std::max<std::size_t>(1, s.frames));
  return s;
}

double BinHz(std::size_t k, double rate_hz) {
  const double signed_bin = k < (kFrame + 1) / 2
                                ? static_cast<double>(k)
                                : static_cast<double>(k) - static_cast<double>(kFrame);
  return signed_bin * rate_hz / static_cast<double>(kFrame);
}

// How far above its mean, relative to it, the mean of `frames` powers of
// one bin (a gamma variable of shape frames) rises once in e^40 at most:
// the Chernoff bound exp(-frames (t - ln(1 + t))). Few frames have a long
// upper tail that deviations alone would take for a signal; many tend to
// sqrt(80 / frames), 9 deviations.
double RareRise(std::size_t frames) {
  const double c = 40.0 / static_cast<double>(frames);
  double low = 0, high = 1;
  while (high - std::log1p(high) < c) high *= 2;
  for (int i = 0; i < 60; ++i) {
    const double t = 0.5 * (low + high);
    (t - std::log1p(t) < c ? low : high) = t;
  }
  return high;
}

// The lowest and highest frequency of the occupied bins, widened by a bin
// (the window's main lobe), about the recording's own 0 Hz; false when
// none is.
bool OccupiedEdges(const AveragedSpectrum& s, double rate_hz, double& low_hz, double& high_hz) {
  if (s.frames == 0) return false;
  std::vector<double> sorted = s.power;
  std::nth_element(sorted.begin(), sorted.begin() + kFrame / 5, sorted.end());
  const double floor = sorted[kFrame / 5];
  const double threshold =
      floor * (1 + std::max(8 / std::sqrt(static_cast<double>(s.frames)), RareRise(s.frames)));
  bool any = false;
  for (std::size_t k = 0; k < kFrame; ++k) {
    if (!(s.power[k] > threshold)) continue;
    const double f = BinHz(k, rate_hz);
    low_hz = any ? std::min(low_hz, f) : f;
    high_hz = any ? std::max(high_hz, f) : f;
    any = true;
  }
  const double bin_hz = rate_hz / static_cast<double>(kFrame);
  low_hz -= bin_hz;
  high_hz += bin_hz;
  return any;
}

}  // namespace

std::optional<ChannelRequest> OccupiedChannel(const Recording& first, const SpanRequest& first_span,
                                              const Recording& second,
                                              const SpanRequest& second_span,
                                              const OccupiedChannelRequest& request) {
  const double rate = first.sample_rate_hz;
  if (second.sample_rate_hz != rate) return std::nullopt;
  const RecordingSpan a = LocateRecordingSpan(first, first_span);
  const RecordingSpan b = LocateRecordingSpan(second, second_span);
  // On the recordings' frequency scale (their tunings, or both 0 Hz), which
  // ExtractChannel takes too: a tuning known for one only has no common scale.
  if (a.signal.center_frequency_known != b.signal.center_frequency_known) return std::nullopt;
  const auto chunks_of = [](const RecordingSpan& r) {
    const std::size_t frames = static_cast<std::size_t>(r.end - r.first) / kFrame;
    return (frames + kFramesPerChunk - 1) / kFramesPerChunk;
  };
  const std::size_t chunks = chunks_of(a) + chunks_of(b);
  std::size_t done = 0;
  double low1 = 0, high1 = 0, low2 = 0, high2 = 0;
  const bool in1 =
      OccupiedEdges(Average(first, first_span, request, done, chunks), rate, low1, high1);
  const bool in2 =
      OccupiedEdges(Average(second, second_span, request, done, chunks), rate, low2, high2);
  if (!in1 && !in2) return std::nullopt;
  const double shift1 = a.signal.center_frequency_hz, shift2 = b.signal.center_frequency_hz;
  double low = 0, high = 0;
  if (in1) low = shift1 + low1, high = shift1 + high1;
  if (in2) {
    low = in1 ? std::min(low, shift2 + low2) : shift2 + low2;
    high = in1 ? std::max(high, shift2 + high2) : shift2 + high2;
  }
  const double width = high - low;
  // At least 6.4 times the Doppler range, so that the cut rate (1.25 times
  // the band or more) keeps the default range, an eighth of the rate.
  const ChannelRequest channel{
      0.5 * (low + high),
      std::max(1.5 * width + 2 * request.max_doppler_hz, 6.4 * request.max_doppler_hz)};
  const double reach =
      std::max(std::abs(channel.center_hz - shift1), std::abs(channel.center_hz - shift2)) +
      channel.bandwidth_hz / 2;
  if (reach > rate / 2 || std::floor(rate / (1.25 * channel.bandwidth_hz)) < 2) return std::nullopt;
  return channel;
}

}  // namespace tuka_tool

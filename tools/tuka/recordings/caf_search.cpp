#include "recordings/caf_search.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <stdexcept>

#include "recordings/fft.h"
#include "recordings/parallel_blocks.h"
#include "recordings/peak_lobe.h"

namespace tuka_tool {

namespace {

using Complex = std::complex<float>;

// Segment correlations, lag-major: c[q * segments + k].
std::vector<Complex> SegmentCorrelations(const CafSearchRequest& r, std::size_t length,
                                         std::size_t segments, std::size_t lags) {
  const FftPlan plan(FastFftSize(length + lags - 1));
  const std::size_t m = plan.Size();
  std::vector<Complex> c(lags * segments);
  ForEachBlock(segments, r.threads, [&](std::size_t begin, std::size_t end) {
    std::vector<Complex> a(m), b(m), fa(m), fb(m);
    for (std::size_t k = begin; k < end; ++k) {
      std::fill(a.begin(), a.end(), Complex{});
      std::copy_n(r.first + k * length, length, a.begin());
      const std::ptrdiff_t start =
          r.second_offset + static_cast<std::ptrdiff_t>(k * length) + r.lag_min;
      for (std::size_t n = 0; n < m; ++n) {
        const std::ptrdiff_t at = start + static_cast<std::ptrdiff_t>(n);
        b[n] =
            at >= 0 && at < static_cast<std::ptrdiff_t>(r.second_count) ? r.second[at] : Complex{};
      }
      plan.Forward(a.data(), fa.data());
      plan.Forward(b.data(), fb.data());
      for (std::size_t n = 0; n < m; ++n) fa[n] = std::conj(fa[n]) * fb[n];
      plan.Inverse(fa.data(), b.data());
      const float scale = 1.0f / static_cast<float>(m);
      for (std::size_t q = 0; q < lags; ++q) c[q * segments + k] = b[q] * scale;
    }
  });
  return c;
}

// The surface within 24 lags and 24 Doppler cells of the peak.
void AddPatch(CafSurfaceSummary& s, const std::vector<Complex>& c, const std::vector<float>& window,
              const FftPlan& plan, const std::vector<std::ptrdiff_t>& bins, std::size_t segments,
              std::size_t peak_q, std::size_t peak_b, std::size_t lags, std::ptrdiff_t lag_min,
              double step_hz) {
  const std::size_t reach = 24;
  const std::size_t q0 = peak_q > reach ? peak_q - reach : 0,
                    q1 = std::min(lags, peak_q + reach + 1);
  const std::size_t b0 = peak_b > reach ? peak_b - reach : 0;
  const std::size_t b1 = std::min(bins.size(), peak_b + reach + 1);
  const std::ptrdiff_t kf = static_cast<std::ptrdiff_t>(plan.Size());
  s.patch_first_lag = lag_min + static_cast<std::ptrdiff_t>(q0);
  for (std::size_t b = b0; b < b1; ++b) s.patch_doppler_hz.push_back(bins[b] * step_hz);
  std::vector<Complex> in(plan.Size()), out(plan.Size());
  for (std::size_t q = q0; q < q1; ++q) {
    std::fill(in.begin(), in.end(), Complex{});
    for (std::size_t k = 0; k < segments; ++k) in[k] = c[q * segments + k] * window[k];
    plan.Forward(in.data(), out.data());
    for (std::size_t b = b0; b < b1; ++b)
      s.patch.push_back(std::norm(out[static_cast<std::size_t>((bins[b] + kf) % kf)]));
  }
}

double Parabola(double left, double centre, double right) {
  const double denominator = left - 2 * centre + right;
  return denominator < 0 ? 0.5 * (left - right) / denominator : 0.0;
}

}  // namespace

std::size_t CafSegmentLength(double sample_rate_hz, double max_doppler_hz, std::size_t count) {
  const double wanted = max_doppler_hz > 0 ? sample_rate_hz / (4 * max_doppler_hz) : count;
  return std::max<std::size_t>(1, std::min<std::size_t>(count, static_cast<std::size_t>(wanted)));
}

CafSurfaceSummary SearchCrossAmbiguity(const CafSearchRequest& r) {
  if (r.lag_max < r.lag_min) throw std::invalid_argument("empty lag range");
  const std::size_t lags = static_cast<std::size_t>(r.lag_max - r.lag_min + 1);
  const std::size_t length = CafSegmentLength(r.sample_rate_hz, r.max_doppler_hz, r.first_count);
  const std::size_t segments = r.first_count / length;
  if (segments == 0) throw std::invalid_argument("too few samples for one segment");
  const std::vector<Complex> c = SegmentCorrelations(r, length, segments, lags);

  // Across the segments: a Doppler FFT, twice oversampled, per lag.
  const FftPlan doppler_plan(FastFftSize(2 * segments));
  const std::size_t kf = doppler_plan.Size();
  const double step_hz = r.sample_rate_hz / (static_cast<double>(length) * kf);
  std::vector<std::ptrdiff_t> bins;  // signed Doppler bins kept, ascending
  for (std::ptrdiff_t j = -static_cast<std::ptrdiff_t>(kf / 2);
       j < static_cast<std::ptrdiff_t>((kf + 1) / 2); ++j)
    if (std::abs(j * step_hz) <= std::max(r.max_doppler_hz, step_hz)) bins.push_back(j);

  // A Hann window across the segments: the Doppler sidelobes of the coarse
  // surface fall from -13 to -31 dB, so that the next peak is a signal's or
  // the noise's, not the window's. (The refinement maximises the plain
  // surface.)
  std::vector<float> window(segments);
  for (std::size_t k = 0; k < segments; ++k)
    window[k] =
        static_cast<float>(0.5 - 0.5 * std::cos(2 * 3.14159265358979323846 * (k + 0.5) / segments));

  CafSurfaceSummary s;
  s.lag_profile.assign(lags, 0.0f);
  std::vector<std::size_t> best_bin(lags);
  std::vector<float> lag_medians(lags);
  ForEachBlock(lags, r.threads, [&](std::size_t begin, std::size_t end) {
    std::vector<Complex> in(kf), out(kf);
    std::vector<float> power(bins.size()), scratch;
    for (std::size_t q = begin; q < end; ++q) {
      std::fill(in.begin(), in.end(), Complex{});
      for (std::size_t k = 0; k < segments; ++k) in[k] = c[q * segments + k] * window[k];
      doppler_plan.Forward(in.data(), out.data());
      for (std::size_t b = 0; b < bins.size(); ++b) {
        const std::size_t bin = static_cast<std::size_t>(
            (bins[b] + static_cast<std::ptrdiff_t>(kf)) % static_cast<std::ptrdiff_t>(kf));
        power[b] = std::norm(out[bin]);
      }
      const auto best = std::max_element(power.begin(), power.end());
      s.lag_profile[q] = *best;
      best_bin[q] = static_cast<std::size_t>(best - power.begin());
      scratch = power;
      std::nth_element(scratch.begin(), scratch.begin() + scratch.size() / 2, scratch.end());
      lag_medians[q] = scratch[scratch.size() / 2];
    }
  });

  const std::size_t peak_q = static_cast<std::size_t>(
      std::max_element(s.lag_profile.begin(), s.lag_profile.end()) - s.lag_profile.begin());
  // The Doppler row through the peak, once more.
  {
    std::vector<Complex> in(kf), out(kf);
    for (std::size_t k = 0; k < segments; ++k) in[k] = c[peak_q * segments + k] * window[k];
    doppler_plan.Forward(in.data(), out.data());
    for (std::ptrdiff_t j : bins) {
      s.doppler_profile.push_back(std::norm(out[static_cast<std::size_t>(
          (j + static_cast<std::ptrdiff_t>(kf)) % static_cast<std::ptrdiff_t>(kf))]));
      s.doppler_hz.push_back(j * step_hz);
    }
  }
  const std::size_t peak_b = best_bin[peak_q];
  AddPatch(s, c, window, doppler_plan, bins, segments, peak_q, peak_b, lags, r.lag_min, step_hz);
  s.peak_lag = r.lag_min + static_cast<std::ptrdiff_t>(peak_q);
  s.peak_doppler_hz = s.doppler_hz[peak_b];
  s.peak_power = s.doppler_profile[peak_b];
  s.doppler_step_hz = step_hz;
  if (peak_q > 0 && peak_q + 1 < lags)
    s.lag_offset =
        Parabola(s.lag_profile[peak_q - 1], s.lag_profile[peak_q], s.lag_profile[peak_q + 1]);
  if (peak_b > 0 && peak_b + 1 < bins.size())
    s.doppler_offset_hz =
        step_hz * Parabola(s.doppler_profile[peak_b - 1], s.doppler_profile[peak_b],
                           s.doppler_profile[peak_b + 1]);
  // An exponential variable's median is ln 2 times its mean.
  std::nth_element(lag_medians.begin(), lag_medians.begin() + lags / 2, lag_medians.end());
  s.noise_power = lag_medians[lags / 2] / std::log(2.0);
  s.cells = lags * bins.size();
  s.segments = segments;
  s.segment_fft_size = FastFftSize(length + lags - 1);
  s.doppler_fft_size = kf;
  s.next_peak_power = std::max(LargestOutsideLobe(s.lag_profile, peak_q),
                               LargestOutsideLobe(s.doppler_profile, peak_b));
  return s;
}

}  // namespace tuka_tool

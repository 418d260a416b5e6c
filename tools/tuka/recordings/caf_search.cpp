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
constexpr double kPi = 3.14159265358979323846;

// Segment correlations for the lags lag_min + first_q + q, q < lags,
// lag-major: c[q * segments + k], into c (kept from block to block, so
// that its pages are not mapped again for each).
void SegmentCorrelations(const CafSearchRequest& r, std::size_t length, std::size_t segments,
                         std::size_t first_q, std::size_t lags, std::vector<Complex>& c) {
  const FftPlan plan(FastFftSize(length + lags - 1));
  const std::size_t m = plan.Size();
  c.resize(lags * segments);
  ForEachBlock(segments, r.threads, [&](std::size_t begin, std::size_t end) {
    std::vector<Complex> a(m), b(m), fa(m), fb(m);
    for (std::size_t k = begin; k < end; ++k) {
      std::fill(a.begin(), a.end(), Complex{});
      std::copy_n(r.first + k * length, length, a.begin());
      const std::ptrdiff_t start = r.second_offset + static_cast<std::ptrdiff_t>(k * length) +
                                   r.lag_min + static_cast<std::ptrdiff_t>(first_q);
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
}

// The Doppler axis across the segments: a Hann-windowed FFT, twice
// oversampled, of which the bins within the Doppler range are kept. The
// window lowers the coarse surface's Doppler sidelobes from -13 to -31 dB,
// so that the next peak is a signal's or the noise's, not the window's (the
// refinement maximises the plain surface).
struct DopplerAxis {
  DopplerAxis(std::size_t segments, std::size_t length, const CafSearchRequest& r)
      : segments(segments), plan(FastFftSize(2 * segments)), window(segments) {
    const std::size_t kf = plan.Size();
    step_hz = r.sample_rate_hz / (static_cast<double>(length) * kf);
    for (std::ptrdiff_t j = -static_cast<std::ptrdiff_t>(kf / 2);
         j < static_cast<std::ptrdiff_t>((kf + 1) / 2); ++j)
      if (std::abs(j * step_hz) <= std::max(r.max_doppler_hz, step_hz)) bins.push_back(j);
    for (std::size_t k = 0; k < segments; ++k)
      window[k] = static_cast<float>(0.5 - 0.5 * std::cos(2 * kPi * (k + 0.5) / segments));
  }

  // |A|^2 along the kept bins for lag index q of the segment correlations.
  void Row(const std::vector<Complex>& c, std::size_t q, std::vector<float>& power) const {
    const auto kf = static_cast<std::ptrdiff_t>(plan.Size());
    std::vector<Complex> in(plan.Size()), out(plan.Size());
    for (std::size_t k = 0; k < segments; ++k) in[k] = c[q * segments + k] * window[k];
    plan.Forward(in.data(), out.data());
    power.resize(bins.size());
    for (std::size_t b = 0; b < bins.size(); ++b)
      power[b] = std::norm(out[static_cast<std::size_t>((bins[b] + kf) % kf)]);
  }

  std::size_t segments;
  FftPlan plan;
  std::vector<float> window;
  std::vector<std::ptrdiff_t> bins;  // signed, ascending
  double step_hz = 0.0;
};

constexpr std::size_t kPatchReach = 24;

// The surface within 24 lags and 24 Doppler cells of the peak, from the
// correlations c of the lags from q0.
void AddPatch(CafSurfaceSummary& s, const std::vector<Complex>& c, const DopplerAxis& axis,
              std::size_t peak_b, std::size_t q0, std::size_t q1, std::ptrdiff_t lag_min) {
  const std::size_t b0 = peak_b > kPatchReach ? peak_b - kPatchReach : 0;
  const std::size_t b1 = std::min(axis.bins.size(), peak_b + kPatchReach + 1);
  s.patch_first_lag = lag_min + static_cast<std::ptrdiff_t>(q0);
  for (std::size_t b = b0; b < b1; ++b) s.patch_doppler_hz.push_back(axis.bins[b] * axis.step_hz);
  std::vector<float> power;
  for (std::size_t q = q0; q < q1; ++q) {
    axis.Row(c, q - q0, power);
    s.patch.insert(s.patch.end(), power.begin() + static_cast<std::ptrdiff_t>(b0),
                   power.begin() + static_cast<std::ptrdiff_t>(b1));
  }
}

// Per lag: the largest cell, where it is, and the median cell.
struct LagRows {
  std::vector<float> largest, median;
  std::vector<std::size_t> best_bin;
};

// The rows of the lags first_q + q, q < lags, from their correlations c.
void ScanLags(const std::vector<Complex>& c, const DopplerAxis& axis, std::size_t first_q,
              std::size_t lags, Workers threads, LagRows& rows) {
  ForEachBlock(lags, threads, [&](std::size_t begin, std::size_t end) {
    std::vector<float> power;
    for (std::size_t q = begin; q < end; ++q) {
      axis.Row(c, q, power);
      const auto best = std::max_element(power.begin(), power.end());
      rows.largest[first_q + q] = *best;
      rows.best_bin[first_q + q] = static_cast<std::size_t>(best - power.begin());
      std::nth_element(power.begin(), power.begin() + power.size() / 2, power.end());
      rows.median[first_q + q] = power[power.size() / 2];
    }
  });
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

std::size_t CafLagsPerBlock(const CafSearchRequest& r) {
  const std::size_t length = CafSegmentLength(r.sample_rate_hz, r.max_doppler_hz, r.first_count);
  const std::size_t segments = std::max<std::size_t>(1, r.first_count / length);
  return std::max<std::size_t>(1, r.memory_bytes / (segments * sizeof(Complex)));
}

CafSurfaceSummary SearchCrossAmbiguity(const CafSearchRequest& r) {
  if (r.lag_max < r.lag_min) throw std::invalid_argument("empty lag range");
  const std::size_t lags = static_cast<std::size_t>(r.lag_max - r.lag_min + 1);
  const std::size_t length = CafSegmentLength(r.sample_rate_hz, r.max_doppler_hz, r.first_count);
  const std::size_t segments = r.first_count / length;
  if (segments == 0) throw std::invalid_argument("too few samples for one segment");
  const DopplerAxis axis(segments, length, r);
  const std::size_t block = std::min(lags, CafLagsPerBlock(r));
  LagRows rows{std::vector<float>(lags), std::vector<float>(lags), std::vector<std::size_t>(lags)};
  CafSurfaceSummary s;
  std::vector<Complex> c;
  for (std::size_t q = 0; q < lags; q += block) {
    const std::size_t count = std::min(block, lags - q);
    SegmentCorrelations(r, length, segments, q, count, c);
    ScanLags(c, axis, q, count, r.threads, rows);
    ++s.lag_blocks;
    if (r.progress) r.progress(s.lag_blocks, (lags + block - 1) / block);
  }
  s.lag_profile = rows.largest;
  const std::size_t peak_q = static_cast<std::size_t>(
      std::max_element(s.lag_profile.begin(), s.lag_profile.end()) - s.lag_profile.begin());
  // The lags about the peak again, for its Doppler cut and the picture.
  const std::size_t q0 = peak_q > kPatchReach ? peak_q - kPatchReach : 0,
                    q1 = std::min(lags, peak_q + kPatchReach + 1);
  std::vector<Complex> near;
  SegmentCorrelations(r, length, segments, q0, q1 - q0, near);
  axis.Row(near, peak_q - q0, s.doppler_profile);
  for (std::ptrdiff_t j : axis.bins) s.doppler_hz.push_back(j * axis.step_hz);
  const std::size_t peak_b = rows.best_bin[peak_q];
  AddPatch(s, near, axis, peak_b, q0, q1, r.lag_min);
  s.peak_lag = r.lag_min + static_cast<std::ptrdiff_t>(peak_q);
  s.peak_doppler_hz = s.doppler_hz[peak_b];
  s.peak_power = s.doppler_profile[peak_b];
  s.doppler_step_hz = axis.step_hz;
  if (peak_q > 0 && peak_q + 1 < lags)
    s.lag_offset =
        Parabola(s.lag_profile[peak_q - 1], s.lag_profile[peak_q], s.lag_profile[peak_q + 1]);
  if (peak_b > 0 && peak_b + 1 < axis.bins.size())
    s.doppler_offset_hz =
        axis.step_hz * Parabola(s.doppler_profile[peak_b - 1], s.doppler_profile[peak_b],
                                s.doppler_profile[peak_b + 1]);
  // An exponential variable's median is ln 2 times its mean.
  std::nth_element(rows.median.begin(), rows.median.begin() + lags / 2, rows.median.end());
  s.noise_power = rows.median[lags / 2] / std::log(2.0);
  s.cells = lags * axis.bins.size();
  s.segments = segments;
  s.segment_fft_size = FastFftSize(length + block - 1);
  s.doppler_fft_size = axis.plan.Size();
  s.next_peak_power = std::max(LargestOutsideLobe(s.lag_profile, peak_q),
                               LargestOutsideLobe(s.doppler_profile, peak_b));
  return s;
}

}  // namespace tuka_tool

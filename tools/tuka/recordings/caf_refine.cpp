#include "recordings/caf_refine.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <vector>

#include "recordings/fft.h"
#include "recordings/parallel_blocks.h"
#include "recordings/phase_polynomial_fit.h"
#include "recordings/phase_ramp.h"
#include "recordings/phase_sums.h"
#include "recordings/signal_band.h"

namespace tuka_tool {

namespace {

constexpr double kPi = 3.14159265358979323846;
using Complex = std::complex<float>;
using ComplexD = std::complex<double>;

struct Work {
  const CafRefineRequest& r;
  FftPlan plan;
  std::vector<Complex> first;      // the first signal, kept to the signal's band
  std::vector<Complex> spectrum2;  // FFT of the zero-padded second signal
  std::vector<ComplexD> weights;   // the products summed by the Newton steps
  std::vector<Complex> buffer, buffer2;
  std::size_t transforms = 0;
  // The largest Newton step on the lag: a quarter of the main lobe, which is
  // many samples wide for a narrow band at a high rate.
  double lag_step = 0.25;
};

double SignedBin(std::size_t k, std::size_t m) {
  return k < (m + 1) / 2 ? static_cast<double>(k) : static_cast<double>(k) - static_cast<double>(m);
}

// The second signal delayed by lag samples: second(n + lag), n < m, in
// w.buffer2 (times m).
void DelayedSecond(Work& w, double lag) {
  DelaySpectrum(w.spectrum2.data(), w.buffer.data(), w.plan.Size(), lag, w.r.threads);
  w.plan.Inverse(w.buffer.data(), w.buffer2.data());
  ++w.transforms;
}

// w.weights[i] = conj(a[i]) b[i] scale, i < count, on all cores.
void Products(Work& w, const Complex* a, const Complex* b, std::size_t count, double scale) {
  ForEachBlock(count, w.r.threads, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i)
      w.weights[i] = ComplexD(std::conj(a[i])) * ComplexD(b[i]) * scale;
  });
}

// Newton on the Doppler with the delay held.
double RefineDoppler(Work& w, double lag, double doppler_hz) {
  DelayedSecond(w, lag);
  const std::size_t n = w.r.count;
  Products(w, w.first.data(), w.buffer2.data(), n, 1.0 / static_cast<double>(w.plan.Size()));
  // a_i = -2 pi (i - n/2) / rate: centred, so that the phase of A stays put.
  const double scale = -2 * kPi / w.r.sample_rate_hz;
  const double cell_hz = w.r.sample_rate_hz / static_cast<double>(n);
  for (int step = 0; step < 8; ++step) {
    const PhaseSums sums =
        SumWithLinearPhase(w.weights.data(), n, -0.5 * n, scale, doppler_hz, w.r.threads);
    const double move = NewtonStepToPeak(sums, 0.25 * cell_hz);
    doppler_hz += move;
    if (std::abs(move) < 1e-6 * cell_hz) break;
  }
  return doppler_hz;
}

// The sums over the cross-spectrum in w.weights at a lag: positive
// frequencies first, then negative ones, each a linear run.
PhaseSums LagSums(const Work& w, double lag) {
  const std::size_t m = w.plan.Size(), half = (m + 1) / 2;
  const double scale = 2 * kPi / static_cast<double>(m);
  PhaseSums a = SumWithLinearPhase(w.weights.data(), half, 0.0, scale, lag, w.r.threads);
  const PhaseSums b = SumWithLinearPhase(w.weights.data() + half, m - half,
                                         static_cast<double>(half) - static_cast<double>(m), scale,
                                         lag, w.r.threads);
  a.s0 += b.s0;
  a.s1 += b.s1;
  a.s2 += b.s2;
  return a;
}

// Newton on the delay with the Doppler held, on the cross-spectrum.
double RefineLag(Work& w, double lag, double doppler_hz, int steps = 8) {
  const std::size_t m = w.plan.Size();
  std::fill(w.buffer.begin() + static_cast<std::ptrdiff_t>(w.r.count), w.buffer.end(), Complex{});
  TurnByLinearPhase(w.first.data(), w.buffer.data(), w.r.count, -0.5 * w.r.count,
                    2 * kPi * doppler_hz / w.r.sample_rate_hz, 1.0f, w.r.threads);
  w.plan.Forward(w.buffer.data(), w.buffer2.data());
  ++w.transforms;
  Products(w, w.buffer2.data(), w.spectrum2.data(), m, 1.0 / static_cast<double>(m));
  for (int step = 0; step < steps; ++step) {
    const double move = NewtonStepToPeak(LagSums(w, lag), w.lag_step);
    lag += move;
    if (std::abs(move) < 1e-6) break;
  }
  return lag;
}

// The cross-spectrum in w.weights turned to zero phase at (lag, A's phase).
std::vector<ComplexD> AlignedCrossSpectrum(const Work& w, double lag, std::complex<double> value) {
  const std::size_t m = w.plan.Size();
  const ComplexD unturn = std::polar(1.0, -std::arg(value));
  std::vector<ComplexD> aligned(m);
  const ComplexD turn = std::polar(1.0, 2 * kPi * lag / static_cast<double>(m));
  constexpr std::size_t kReseed = 4096;
  ForEachBlock((m + kReseed - 1) / kReseed, w.r.threads, [&](std::size_t first, std::size_t last) {
    ComplexD rotor;
    for (std::size_t k = first * kReseed; k < std::min(m, last * kReseed); ++k) {
      if (k % kReseed == 0 || k == (m + 1) / 2)  // reseeded: the recurrence drifts
        rotor = std::polar(1.0, std::remainder(2 * kPi * SignedBin(k, m) * lag / m, 2 * kPi));
      aligned[k] = w.weights[k] * rotor * unturn;
      rotor *= turn;
    }
  });
  return aligned;
}

// Both signals filtered to the bins of `mask`: the second in its spectrum,
// the first through its Doppler-turned spectrum left in w.buffer2 by
// RefineLag.
void KeepBand(Work& w, const std::vector<char>& mask, double doppler_hz) {
  const std::size_t m = w.plan.Size();
  for (std::size_t k = 0; k < m; ++k) {
    if (!mask[k]) {
      w.spectrum2[k] = Complex{};
      w.buffer2[k] = Complex{};
    }
  }
  w.plan.Inverse(w.buffer2.data(), w.buffer.data());
  ++w.transforms;
  TurnByLinearPhase(w.buffer.data(), w.first.data(), w.r.count, -0.5 * w.r.count,
                    -2 * kPi * doppler_hz / w.r.sample_rate_hz, 1.0f / static_cast<float>(m),
                    w.r.threads);
}

// The common signal's centroid and rms radian bandwidth about it (rad/s),
// from the real part of its aligned spectrum in the kept bins, in blocks of
// 1/256 of them; blocks where noise outweighs the signal count as empty.
struct SpectrumMoments {
  double centroid_rad_s = 0.0, rms_bandwidth_rad_s = 0.0;
};

SpectrumMoments Moments(const std::vector<ComplexD>& aligned, const std::vector<char>& mask,
                        double sample_rate_hz) {
  const std::size_t m = aligned.size();
  std::vector<std::size_t> kept;
  // Kept bins in ascending frequency.
  for (std::size_t k = (m + 1) / 2; k < m; ++k)
    if (mask[k]) kept.push_back(k);
  for (std::size_t k = 0; k < (m + 1) / 2; ++k)
    if (mask[k]) kept.push_back(k);
  double s0 = 0, s1 = 0, s2 = 0;
  const std::size_t block = std::max<std::size_t>(1, kept.size() / 256);
  for (std::size_t start = 0; start < kept.size(); start += block) {
    double p = 0, f1 = 0, f2 = 0;
    for (std::size_t i = start; i < std::min(kept.size(), start + block); ++i) {
      const std::size_t k = kept[i];
      const double f = 2 * kPi * SignedBin(k, m) * sample_rate_hz / static_cast<double>(m);
      p += aligned[k].real();
      f1 += f * aligned[k].real();
      f2 += f * f * aligned[k].real();
    }
    if (p > 0) {
      s0 += p;
      s1 += f1;
      s2 += f2;
    }
  }
  SpectrumMoments moments;
  if (!(s0 > 0)) return moments;
  moments.centroid_rad_s = s1 / s0;
  moments.rms_bandwidth_rad_s =
      std::sqrt(std::max(0.0, s2 / s0 - moments.centroid_rad_s * moments.centroid_rad_s));
  return moments;
}

// The fit of a phase ramp to the kept bins: the delay's sigma from their
// spread.
PhasePolynomialFit DelayFit(const std::vector<ComplexD>& aligned, const std::vector<char>& mask,
                            double centroid_rad_s, double sample_rate_hz, Workers threads) {
  const std::size_t m = aligned.size();
  // The kept bins counted, then copied in order, a chunk at a time on all
  // cores.
  constexpr std::size_t kChunk = 1 << 16;
  const std::size_t chunks = (m + kChunk - 1) / kChunk;
  std::vector<std::size_t> first(chunks + 1, 0);
  ForEachBlock(chunks, threads, [&](std::size_t c0, std::size_t c1) {
    for (std::size_t c = c0; c < c1; ++c)
      first[c + 1] = static_cast<std::size_t>(
          std::count_if(mask.begin() + static_cast<std::ptrdiff_t>(c * kChunk),
                        mask.begin() + static_cast<std::ptrdiff_t>(std::min(m, (c + 1) * kChunk)),
                        [](char kept) { return kept != 0; }));
  });
  std::partial_sum(first.begin(), first.end(), first.begin());
  std::vector<ComplexD> values(first.back());
  std::vector<double> x(first.back());
  ForEachBlock(chunks, threads, [&](std::size_t c0, std::size_t c1) {
    for (std::size_t c = c0; c < c1; ++c) {
      std::size_t at = first[c];
      for (std::size_t k = c * kChunk; k < std::min(m, (c + 1) * kChunk); ++k) {
        if (!mask[k]) continue;
        values[at] = aligned[k];
        x[at++] =
            2 * kPi * SignedBin(k, m) * sample_rate_hz / static_cast<double>(m) - centroid_rad_s;
      }
    }
  });
  return FitPhasePolynomial(values, x, 1, threads);
}

// The products in w.weights (count of them) summed over time blocks at the
// Doppler, with each block's middle instant from the middle sample (s).
struct TimeBlocks {
  std::vector<ComplexD> sums;
  std::vector<double> radians;  // 2 pi times the instant
  double block_s = 0.0;
};

TimeBlocks SumTimeBlocks(const Work& w, std::size_t blocks, double doppler_hz) {
  const std::size_t n = w.r.count;
  TimeBlocks t;
  t.sums.resize(blocks);
  t.radians.resize(blocks);
  t.block_s = static_cast<double>(n) / static_cast<double>(blocks) / w.r.sample_rate_hz;
  const double scale = -2 * kPi / w.r.sample_rate_hz;
  ForEachBlock(blocks, w.r.threads, [&](std::size_t first, std::size_t last) {
    for (std::size_t b = first; b < last; ++b) {
      const std::size_t begin = n * b / blocks, end = n * (b + 1) / blocks;
      t.sums[b] = SumWithLinearPhase(w.weights.data() + begin, end - begin,
                                     static_cast<double>(begin) - 0.5 * n, scale, doppler_hz, 1)
                      .s0;
      t.radians[b] =
          2 * kPi * (0.5 * static_cast<double>(begin + end) - 0.5 * n) / w.r.sample_rate_hz;
    }
  });
  return t;
}

// The blocks turned by a Doppler and rate: exp(-j (2 pi nu u + pi r u^2)).
std::vector<ComplexD> Dechirped(const TimeBlocks& t, double doppler_hz, double rate_hz_s) {
  std::vector<ComplexD> out(t.sums.size());
  for (std::size_t b = 0; b < out.size(); ++b) {
    const double u = t.radians[b] / (2 * kPi);
    out[b] = t.sums[b] * std::polar(1.0, -2 * kPi * doppler_hz * u - kPi * rate_hz_s * u * u);
  }
  return out;
}

// The Doppler rate within +-max_rate and the Doppler correction that
// maximise the blocks' sum: rates a step apart that turns the span's ends
// by at most an eighth of a cycle, each with a zero-padded FFT across the
// blocks for the Doppler.
std::pair<double, double> SearchRate(const TimeBlocks& t, double max_rate_hz_s) {
  const std::size_t blocks = t.sums.size();
  const double span_s = t.block_s * static_cast<double>(blocks);
  const double step = 1 / (span_s * span_s);
  const auto steps = static_cast<long>(std::ceil(max_rate_hz_s / step));
  const FftPlan plan(FastFftSize(4 * blocks));
  const std::size_t size = plan.Size();
  std::vector<Complex> in(size), out(size);
  double best = -1, best_rate = 0, best_doppler = 0;
  for (long k = -steps; k <= steps; ++k) {
    const double rate = std::clamp(k * step, -max_rate_hz_s, max_rate_hz_s);
    const std::vector<ComplexD> d = Dechirped(t, 0.0, rate);
    std::fill(in.begin(), in.end(), Complex{});
    for (std::size_t b = 0; b < blocks; ++b) in[b] = Complex(d[b]);
    plan.Forward(in.data(), out.data());
    for (std::size_t bin = 0; bin < size; ++bin) {
      const double power = std::norm(out[bin]);
      if (power > best) {
        best = power;
        best_rate = rate;
        best_doppler = SignedBin(bin, size) / (static_cast<double>(size) * t.block_s);
      }
    }
  }
  return {best_rate, best_doppler};
}

}  // namespace

CafPeak RefineCafPeak(const CafRefineRequest& r) {
  if (r.count < 16) throw std::invalid_argument("too few samples to refine a peak");
  Work w{r,
         FftPlan(FastFftSize(r.count + 16), r.threads),
         std::vector<Complex>(r.first, r.first + r.count),
         {},
         {},
         {},
         {}};
  const std::size_t m = w.plan.Size();
  w.buffer.assign(m, Complex{});
  w.buffer2.assign(m, Complex{});
  w.spectrum2.assign(m, Complex{});
  w.weights.assign(m, ComplexD{});
  std::copy_n(r.second, r.count, w.buffer.begin());
  w.plan.Forward(w.buffer.data(), w.spectrum2.data());
  w.transforms = 1;

  // The signal's band, from the cross-spectrum at the starting point.
  RefineLag(w, r.lag_samples, r.doppler_hz, 0);
  const ComplexD start_value = LagSums(w, r.lag_samples).s0;
  const std::vector<char> mask = OccupiedBins(AlignedCrossSpectrum(w, r.lag_samples, start_value));
  KeepBand(w, mask, r.doppler_hz);
  const std::size_t band_bins = static_cast<std::size_t>(std::count(mask.begin(), mask.end(), 1));
  w.lag_step = 0.25 * std::max(1.0, static_cast<double>(m) / static_cast<double>(band_bins));

  double lag = r.lag_samples, doppler = r.doppler_hz;
  const double cell_hz = r.sample_rate_hz / static_cast<double>(r.count);
  for (int round = 0; round < 12; ++round) {
    const double new_doppler = RefineDoppler(w, lag, doppler);
    const double new_lag = RefineLag(w, lag, new_doppler);
    const bool settled =
        std::abs(new_lag - lag) < 1e-4 && std::abs(new_doppler - doppler) < 1e-4 * cell_hz;
    lag = new_lag;
    doppler = new_doppler;
    if (settled && round > 0) break;
  }
  CafPeak peak;
  peak.lag_samples = lag;
  peak.doppler_hz = doppler;
  // The value at the peak, the energies, and the common signal's spectrum
  // (the cross-spectrum turned to zero phase at the peak).
  DelayedSecond(w, lag);
  const double inv_m = 1.0 / static_cast<double>(m);
  const double scale = -2 * kPi / r.sample_rate_hz;
  double e1 = 0, e2 = 0;
  for (std::size_t i = 0; i < r.count; ++i) {
    w.weights[i] = ComplexD(std::conj(w.first[i])) * ComplexD(w.buffer2[i]) * inv_m;
    e1 += std::norm(ComplexD(w.first[i]));
    e2 += std::norm(ComplexD(w.buffer2[i]) * inv_m);
  }
  peak.value =
      SumWithLinearPhase(w.weights.data(), r.count, -0.5 * r.count, scale, doppler, r.threads).s0;
  // The Doppler's accuracy, and the rate, on time blocks of the products:
  // blocks of about four correlation times 1/B of the band kept, so that
  // their noises are nearly independent.
  const double band_time =
      static_cast<double>(r.count) * static_cast<double>(band_bins) / static_cast<double>(m);
  // Rates blocks^2 / T^2 apart turn the blocks alike (but for a linear
  // term, which the Doppler takes): a rate is searched within a quarter of
  // that, with more blocks where the range asked for needs them.
  const double span_s = static_cast<double>(r.count) / r.sample_rate_hz;
  const double rate_blocks = std::ceil(2 * span_s * std::sqrt(r.max_doppler_rate_hz_s));
  const std::size_t blocks =
      std::clamp<std::size_t>(static_cast<std::size_t>(std::max(band_time / 4, rate_blocks)), 8,
                              std::min<std::size_t>(1024, r.count));
  const TimeBlocks time_blocks = SumTimeBlocks(w, blocks, doppler);
  if (r.max_doppler_rate_hz_s > 0) {
    const auto [searched_rate, correction_hz] = SearchRate(time_blocks, r.max_doppler_rate_hz_s);
    const PhasePolynomialFit fit = FitPhasePolynomial(
        Dechirped(time_blocks, correction_hz, searched_rate), time_blocks.radians, 2);
    const double moved_hz = correction_hz + fit.theta1;
    peak.doppler_rate_hz_s = searched_rate + 4 * kPi * fit.theta2;
    peak.doppler_rate_sigma_hz_s = 4 * kPi * fit.sigma2;
    peak.doppler_hz = doppler = doppler + moved_hz;
    peak.doppler_spread_sigma_hz = fit.sigma1;
    peak.value = 0.0;  // A along the fitted chirp
    for (const ComplexD& v : Dechirped(time_blocks, moved_hz, peak.doppler_rate_hz_s))
      peak.value += v;
  } else {
    const std::vector<ComplexD> sums = Dechirped(time_blocks, 0.0, 0.0);
    peak.doppler_spread_sigma_hz = FitPhasePolynomial(sums, time_blocks.radians, 1).sigma1;
    // The rate the products show, searched over what turns the span's
    // ends by up to 16 cycles (fewer when the blocks would alias), fitted.
    const double wide = std::min(128.0, 0.25 * static_cast<double>(blocks * blocks));
    const auto [searched_rate, correction_hz] = SearchRate(time_blocks, wide / (span_s * span_s));
    const PhasePolynomialFit drift = FitPhasePolynomial(
        Dechirped(time_blocks, correction_hz, searched_rate), time_blocks.radians, 2);
    peak.doppler_rate_hz_s = searched_rate + 4 * kPi * drift.theta2;
    peak.doppler_rate_sigma_hz_s = 4 * kPi * drift.sigma2;
  }
  peak.correlation =
      e1 > 0 && e2 > 0 ? std::min(1.0, std::abs(peak.value) / std::sqrt(e1 * e2)) : 0.0;
  RefineLag(w, lag, doppler, 0);  // leaves the cross-spectrum in w.weights
  const std::vector<ComplexD> aligned = AlignedCrossSpectrum(w, lag, LagSums(w, lag).s0);
  const SpectrumMoments moments = Moments(aligned, mask, r.sample_rate_hz);
  peak.rms_bandwidth_rad_s = moments.rms_bandwidth_rad_s;
  peak.centroid_hz = moments.centroid_rad_s / (2 * kPi);
  const PhasePolynomialFit delay =
      DelayFit(aligned, mask, moments.centroid_rad_s, r.sample_rate_hz, r.threads);
  peak.delay_spread_sigma_s = delay.sigma1;

  peak.transforms = w.transforms;
  peak.fft_size = m;
  peak.noise_bandwidth_hz =
      r.sample_rate_hz * static_cast<double>(band_bins) / static_cast<double>(m);
  peak.rms_radian_duration_s =
      kPi * static_cast<double>(r.count) / r.sample_rate_hz / std::sqrt(3.0);
  return peak;
}

}  // namespace tuka_tool

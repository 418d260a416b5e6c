#include "recordings/difference_measurement.h"

#include <algorithm>
#include <cmath>

#include "io/format_text.h"
#include "io/input_error.h"
#include "io/memory_budget.h"
#include "recordings/caf_refine.h"
#include "recordings/detection_threshold.h"
#include "recordings/peak_lobe.h"
#include "recordings/phase_ramp.h"

namespace tuka_tool {

namespace {

constexpr double kPi = 3.14159265358979323846;

std::string Pair(const DifferenceRequest& r) { return r.first_name + " and " + r.second_name; }

// The first signal turned by -base_hz, so that the search around 0 covers
// the Doppler range around base_hz (on all cores).
std::vector<std::complex<float>> Turned(const IqSignal& first, std::size_t begin, std::size_t count,
                                        double base_hz, Workers threads) {
  std::vector<std::complex<float>> out(count);
  TurnByLinearPhase(first.samples.data() + begin, out.data(), count, static_cast<double>(begin),
                    2 * kPi * base_hz / first.sample_rate_hz, 1.0f, threads);
  return out;
}

}  // namespace

double DefaultMaxDelay(double duration_s) { return std::min(duration_s / 5, 0.040); }
double DefaultMaxDoppler(double sample_rate_hz) { return std::min(sample_rate_hz / 8, 1000.0); }

double MeasurementHeldBytes(std::size_t n1, std::size_t n2) {
  return 8.0 * static_cast<double>(2 * n1 + n2) + 100.0 * static_cast<double>(n1);
}

namespace {

// The offsets of the second recording's start and tuning from the first's,
// and the corrections they make.
void TakeOffsets(const IqSignal& first, const IqSignal& second, DifferenceMeasurement& m) {
  if (first.first_sample_time && second.first_sample_time) {
    m.time_offset_s = SecondsBetween(*first.first_sample_time, *second.first_sample_time);
    m.corrections.push_back(Format(
        "tdoa counted from the first samples' instants (second starts %+.9f s after the first)",
        m.time_offset_s));
  } else {
    m.corrections.push_back("tdoa counted from the first samples (no core:datetime in both)");
    m.warnings.push_back(
        "no first-sample instant for both: an offset between the recordings' starts is in the "
        "tdoa; give core:datetime, or --start-time for each raw file");
  }
  if (first.center_frequency_known && second.center_frequency_known) {
    m.frequency_offset_hz = second.center_frequency_hz - first.center_frequency_hz;
    m.corrections.push_back(
        Format("fdoa counted from the centre frequencies (second tuned %+.3f Hz from the first)",
               m.frequency_offset_hz));
  } else {
    m.corrections.push_back("fdoa counted from the samples' 0 Hz (no centre frequency in both)");
    m.warnings.push_back(
        "no centre frequency for both: a tuning offset between the receivers is in the fdoa; "
        "give core:frequency, or --center-frequency for each raw file");
  }
}

// The lags that cover delay_center +-max_delay (tau = lag / rate + time offset).
struct SearchSpan {
  std::ptrdiff_t lag_min = 0, lag_max = 0;
};

SearchSpan SpanFor(const IqSignal& first, const IqSignal& second, const DifferenceMeasurement& m,
                   const DifferenceRequest& request) {
  const double rate = m.sample_rate_hz;
  SearchSpan s;
  const double from = m.delay_center_s - m.time_offset_s;
  s.lag_min = static_cast<std::ptrdiff_t>(std::ceil((from - m.max_delay_s) * rate));
  s.lag_max = static_cast<std::ptrdiff_t>(std::floor((from + m.max_delay_s) * rate));
  const auto n1 = static_cast<std::ptrdiff_t>(first.samples.size());
  const auto n2 = static_cast<std::ptrdiff_t>(second.samples.size());
  // The samples that every lag shares must hold the range's width.
  const std::ptrdiff_t shared =
      std::min<std::ptrdiff_t>(n1, n2 - s.lag_max) - std::max<std::ptrdiff_t>(0, -s.lag_min);
  const std::ptrdiff_t width = s.lag_max - s.lag_min + 1;
  if (s.lag_max < s.lag_min || shared < width || shared < 64)
    throw InputError(
        Pair(request) +
        Format(": the recordings do not overlap enough for the delay range +-%.6g s "
               "(every delay needs a common span at least as long as the range is wide): "
               "give a smaller --max-delay or longer recordings",
               m.max_delay_s));
  return s;
}

// The samples of the first that the second holds at a lag.
struct Overlap {
  std::size_t begin = 0, count = 0;
};

Overlap OverlapAt(std::ptrdiff_t lag, std::size_t n1, std::size_t n2) {
  const std::ptrdiff_t begin = std::max<std::ptrdiff_t>(0, -lag);
  const std::ptrdiff_t end = std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(n1),
                                                      static_cast<std::ptrdiff_t>(n2) - lag);
  return {static_cast<std::size_t>(begin),
          static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, end - begin))};
}

// The memory the search's correlations may take within the budget, after
// what the measurement holds besides.
std::size_t SearchMemory(const IqSignal& first, const IqSignal& second,
                         const DifferenceRequest& request, std::size_t least_bytes) {
  const double fixed = MeasurementHeldBytes(first.samples.size(), second.samples.size());
  const bool given = request.max_memory_bytes != 0;
  const double budget = given ? static_cast<double>(request.max_memory_bytes) : MEMORY_BUDGET_BYTES;
  const double left = budget - fixed;
  if (left < static_cast<double>(least_bytes) && given)
    throw InputError(Pair(request) +
                     Format(": --max-memory %.0f MB is too small: the recordings and the "
                            "refinement need %.0f MB and the search at least %.1f MB more; give "
                            "more, or a shorter --duration (or --center and --bandwidth)",
                            budget / 1e6, fixed / 1e6, static_cast<double>(least_bytes) / 1e6));
  if (left < static_cast<double>(least_bytes))
    throw InputError(Pair(request) +
                     Format(": the recordings and the refinement would need %s, more than the %s "
                            "a run may take: give a shorter --duration, or --center and "
                            "--bandwidth",
                            MemoryText(fixed + static_cast<double>(least_bytes)).c_str(),
                            MemoryText(budget).c_str()));
  if (!given) return kDefaultSearchBytes;
  return static_cast<std::size_t>(left);
}

// The figures from the refined peak: the conventions' signs, the bounds,
// the threshold.
void TakePeak(const CafPeak& peak, double base_hz, DifferenceMeasurement& m) {
  m.tdoa_s = (static_cast<double>(m.surface.peak_lag) + peak.lag_samples) / m.sample_rate_hz +
             m.time_offset_s;
  m.fdoa_hz = -(base_hz + peak.doppler_hz + m.frequency_offset_hz);
  m.fdoa_rate_hz_s = -peak.doppler_rate_hz_s;
  m.fdoa_rate_sigma_hz_s = peak.doppler_rate_sigma_hz_s;
  m.correlation = peak.correlation;
  m.refine_transforms = peak.transforms;
  m.refine_fft_size = peak.fft_size;
  m.rms_bandwidth_hz = peak.rms_bandwidth_rad_s / (2 * kPi);
  m.centroid_hz = peak.centroid_hz;
  m.noise_bandwidth_hz = peak.noise_bandwidth_hz;
  m.bounds = SteinBounds(peak.correlation, peak.noise_bandwidth_hz * m.integration_s,
                         peak.rms_bandwidth_rad_s, peak.rms_radian_duration_s);
  m.bound_sigma_delay_s = m.bounds.sigma_delay_s;
  m.bound_sigma_doppler_hz = m.bounds.sigma_doppler_hz;
  // The bound holds for the ideal estimator in the signal's band; the
  // residuals' spread is that of the estimate made (the noise in the band
  // kept, a drift): the larger of the two is stated.
  // Then the window's edges: the parts of the signal whose partner lies
  // beyond them bias the estimate by up to about half a lobe over B T
  // (what rules a narrow band at a high SNR); added in quadrature.
  const double bt = peak.noise_bandwidth_hz * m.integration_s;
  m.bounds.sigma_delay_s = std::hypot(std::max(m.bounds.sigma_delay_s, peak.delay_spread_sigma_s),
                                      0.5 / (peak.rms_bandwidth_rad_s * bt));
  m.bounds.sigma_doppler_hz =
      std::hypot(std::max(m.bounds.sigma_doppler_hz, peak.doppler_spread_sigma_hz),
                 0.5 / (peak.rms_radian_duration_s * bt));
  m.snr_db = 10 * std::log10(m.bounds.effective_snr);
  m.output_snr_db = 10 * std::log10(m.bounds.output_snr);
  m.threshold_output_snr_db = 10 * std::log10(BoundThresholdOutputSnr(m.surface.cells));
  m.below_threshold = m.output_snr_db < m.threshold_output_snr_db;
  m.peak_ratio_db = 10 * std::log10(m.surface.peak_power / (m.surface.next_peak_power > 0
                                                                ? m.surface.next_peak_power
                                                                : m.surface.noise_power));
}

// Why the peak along one cut does not place the difference, or "".
// `cut` the surface's largest along it, `peak` the peak's index, `step` the
// cells' spacing, `range` the half-width searched, `value` and `sigma` the
// refined difference and its sigma about the range's centre `centre`;
// `lobe_cells` the main lobe's expected half-width (a rise closer than that
// is noise on the lobe).
std::string Unresolved(const std::vector<float>& cut, std::size_t peak, double step, double range,
                       double centre, double value, double sigma, const char* unit,
                       const char* widen, std::size_t lobe_cells, double& next_peak) {
  PeakLobe lobe = LobeAround(cut, peak);
  lobe.first = std::min(lobe.first, peak - std::min(peak, lobe_cells));
  lobe.last = std::max(lobe.last, std::min(cut.size() - 1, peak + lobe_cells));
  lobe.beyond = cut.size();
  for (std::size_t i = 0; i < cut.size(); ++i)
    if ((i < lobe.first || i > lobe.last) &&
        (lobe.beyond == cut.size() || cut[i] > cut[lobe.beyond]))
      lobe.beyond = i;
  next_peak = lobe.beyond < cut.size() ? static_cast<double>(cut[lobe.beyond]) : 0.0;
  if (lobe.first == 0 && lobe.last + 1 == cut.size())
    return Format(
        "its peak's lobe fills the range searched (+-%.6g %s): a tone or a band too "
        "narrow to place it",
        range, unit);
  if (peak == 0 || peak + 1 == cut.size())
    return Format(
        "its peak lies at the edge of the range searched (+-%.6g %s): the true one may "
        "lie beyond; widen %s",
        range, unit, widen);
  if (lobe.beyond < cut.size() && cut[lobe.beyond] > 0.5f * cut[peak])
    return Format(
        "several near-equal peaks (%.1f dB apart, %.6g %s from each other): a periodic "
        "signal or several paths",
        10 * std::log10(cut[peak] / cut[lobe.beyond]),
        std::abs(static_cast<double>(lobe.beyond) - static_cast<double>(peak)) * step, unit);
  if (!(5 * sigma < range))
    return Format(
        "its sigma (%.3g %s) is not small against the range searched (+-%.6g %s): a "
        "tone or a band too narrow to place it",
        sigma, unit, range, unit);
  if (std::abs(value - centre) > range + step)
    return Format("the refined peak (%.9g %s) left the range searched (+-%.6g %s)", value - centre,
                  unit, range, unit);
  return "";
}

// The flags: differences not resolved, a drift not searched.
void Judge(DifferenceMeasurement& m) {
  const CafSurfaceSummary& s = m.surface;
  const auto peak_q = static_cast<std::size_t>(s.peak_lag - m.lag_min);
  std::size_t peak_b = 0;
  for (std::size_t b = 0; b < s.doppler_hz.size(); ++b)
    if (s.doppler_hz[b] == s.peak_doppler_hz) peak_b = b;
  double next_lag = 0, next_doppler = 0;
  m.tdoa_unresolved =
      Unresolved(s.lag_profile, peak_q, 1 / m.sample_rate_hz, m.max_delay_s, m.delay_center_s,
                 m.tdoa_s, m.bounds.sigma_delay_s, "s", "--max-delay",
                 static_cast<std::size_t>(m.sample_rate_hz / m.noise_bandwidth_hz), next_lag);
  // A drifting Doppler smears the peak over the frequencies it sweeps.
  const double sweep_hz = 1 / m.integration_s + std::abs(m.fdoa_rate_hz_s) * m.integration_s;
  m.fdoa_unresolved =
      Unresolved(s.doppler_profile, peak_b, s.doppler_step_hz, m.max_doppler_hz, -m.fdoa_center_hz,
                 -m.fdoa_hz, m.bounds.sigma_doppler_hz, "Hz", "--max-doppler",
                 static_cast<std::size_t>(sweep_hz / s.doppler_step_hz), next_doppler);
  // A drift smears the search's peak (the search holds no rate) over
  // |rate| T^2 of its Doppler resolutions, flattening it among the noise
  // and its own flanks: say so with a reason, and the duration that keeps
  // the smear within 4 of them.
  const double smear = std::abs(m.fdoa_rate_hz_s) * m.integration_s * m.integration_s;
  const bool drift_shown =
      m.rate_searched || std::abs(m.fdoa_rate_hz_s) > 5 * m.fdoa_rate_sigma_hz_s;
  if (drift_shown && smear > 4)
    for (std::string* reason : {&m.tdoa_unresolved, &m.fdoa_unresolved})
      if (!reason->empty())
        *reason += Format(
            "; the fdoa drifts by %+.3g Hz/s, which smears the search's peak over %.0f of its "
            "Doppler resolutions: keep --duration under %.2g s",
            m.fdoa_rate_hz_s, smear, 2 / std::sqrt(std::abs(m.fdoa_rate_hz_s)));
  // The peak over the next one beyond its lobe on either cut.
  const double next = std::max(next_lag, next_doppler);
  m.peak_ratio_db = 10 * std::log10(s.peak_power / (next > 0 ? next : s.noise_power));
  const double rate = m.fdoa_rate_hz_s;
  if (!m.rate_searched && std::abs(rate) > 5 * m.fdoa_rate_sigma_hz_s) {
    // The surface's peak then lies anywhere in the sweep.
    m.bounds.sigma_doppler_hz =
        std::hypot(m.bounds.sigma_doppler_hz, std::abs(rate) * m.integration_s / std::sqrt(12.0));
    m.warnings.push_back(Format(
        "the fdoa drifts by %+.3g Hz/s (%.0f sigma) over the %.3g s integrated: the fdoa is the "
        "middle's, its sigma grown by the drift; search the rate with --max-doppler-rate %.2g, "
        "or keep --duration under %.2g s",
        rate, std::abs(rate) / m.fdoa_rate_sigma_hz_s, m.integration_s, 2 * std::abs(rate),
        0.5 / std::sqrt(std::abs(rate))));
  }
}

}  // namespace

DifferenceMeasurement MeasureDifference(const IqSignal& first, const IqSignal& second,
                                        const DifferenceRequest& request) {
  const double rate = first.sample_rate_hz;
  if (second.sample_rate_hz != rate)
    throw InputError(Pair(request) + ": sample rates differ (" + Format("%.9g", rate) + " and " +
                     Format("%.9g", second.sample_rate_hz) + " Hz); ask for --resample");
  DifferenceMeasurement m;
  m.sample_rate_hz = rate;
  TakeOffsets(first, second, m);
  const double shorter_s =
      static_cast<double>(std::min(first.samples.size(), second.samples.size())) / rate;
  m.max_delay_s = request.max_delay_s.value_or(DefaultMaxDelay(shorter_s));
  m.max_doppler_hz = request.max_doppler_hz.value_or(DefaultMaxDoppler(rate));
  m.delay_center_s = request.delay_center_s;
  m.fdoa_center_hz = request.fdoa_center_hz;
  const SearchSpan span = SpanFor(first, second, m, request);
  m.lag_min = span.lag_min;

  // nu = baseband Doppler + frequency offset = -fdoa: centre the search on
  // -offset - fdoa centre.
  const double base_hz = -m.frequency_offset_hz - m.fdoa_center_hz;
  const std::size_t n1 = first.samples.size(), n2 = second.samples.size();
  const std::vector<std::complex<float>> x1 = Turned(first, 0, n1, base_hz, request.threads);
  CafSearchRequest search{x1.data(),    n1,           second.samples.data(), 0,    n2,
                          span.lag_min, span.lag_max, m.max_doppler_hz,      rate, request.threads};
  const std::size_t segments = n1 / CafSegmentLength(rate, m.max_doppler_hz, n1);
  search.memory_bytes =
      SearchMemory(first, second, request, 8 * std::max<std::size_t>(1, segments));
  search.progress = request.progress;
  m.surface = SearchCrossAmbiguity(search);
  const double peak_to_noise = m.surface.peak_power / m.surface.noise_power;
  if (!(peak_to_noise > DetectionOutputSnr(m.surface.cells)))
    throw InputError(Pair(request) +
                     Format(": no peak above the noise (peak %.1f dB over the mean noise cell, "
                            "%.1f dB needed over %zu cells): no measurement; the signal may be "
                            "too weak, or its delay or Doppler outside the range searched "
                            "(+-%.6g s, +-%.6g Hz): widen --max-delay or --max-doppler",
                            10 * std::log10(peak_to_noise),
                            10 * std::log10(DetectionOutputSnr(m.surface.cells)), m.surface.cells,
                            m.max_delay_s, m.max_doppler_hz));

  // All the samples the two share at the peak's lag.
  const Overlap overlap = OverlapAt(m.surface.peak_lag, n1, n2);
  m.integration_s = static_cast<double>(overlap.count) / rate;
  const CafRefineRequest refine{
      x1.data() + overlap.begin,
      second.samples.data() + static_cast<std::ptrdiff_t>(overlap.begin) + m.surface.peak_lag,
      overlap.count,
      m.surface.lag_offset,
      m.surface.peak_doppler_hz + m.surface.doppler_offset_hz,
      rate,
      request.threads,
      request.max_doppler_rate_hz_s};
  m.rate_searched = request.max_doppler_rate_hz_s > 0;
  m.fdoa_instant_s =
      (static_cast<double>(overlap.begin) + 0.5 * static_cast<double>(overlap.count)) / rate;
  TakePeak(RefineCafPeak(refine), base_hz, m);
  Judge(m);
  return m;
}

}  // namespace tuka_tool

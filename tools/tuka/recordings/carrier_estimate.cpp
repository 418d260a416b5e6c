#include "recordings/carrier_estimate.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "io/format_text.h"
#include "io/input_error.h"
#include "io/memory_budget.h"
#include "recordings/detection_threshold.h"
#include "recordings/fft.h"
#include "recordings/phase_sums.h"

namespace tuka_tool {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Below this share of the power, what is left beside the tone is rounding,
// not noise: even 8-bit samples of a clean tone keep about 1e-5.
constexpr double kLeastNoiseShare = 1e-10;

}  // namespace

CarrierEstimate EstimateCarrier(const IqSignal& signal, unsigned power, const std::string& name,
                                Workers threads) {
  const std::size_t n = signal.samples.size();
  if (power == 0) throw std::invalid_argument("carrier estimate: power 0");
  if (n < 16)
    throw InputError(name + ": the span holds " + std::to_string(n) +
                     " samples; a carrier estimate needs at least 16 (a longer --duration)");
  const double rate = signal.sample_rate_hz;
  // The M-th power (16 bytes a sample) and the padded periodogram's input
  // and output (8 bytes each a bin), weighed before any is allocated.
  const std::size_t bins = FastFftSize(4 * n);
  const double bytes = 16.0 * static_cast<double>(n) + 16.0 * static_cast<double>(bins);
  if (bytes > MEMORY_BUDGET_BYTES)
    throw InputError(name +
                     Format(": --duration: the carrier estimate of %zu samples would need "
                            "%s of memory, more than the %s a run may take: measure a "
                            "shorter span, or cut the carrier's band (--center, --bandwidth)",
                            n, MemoryText(bytes).c_str(), MemoryText(MEMORY_BUDGET_BYTES).c_str()));
  std::vector<std::complex<double>> y(n);
  double total = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    y[i] = std::pow(std::complex<double>(signal.samples[i]), static_cast<int>(power));
    total += std::norm(y[i]);
  }
  // Coarse: the periodogram, four times zero-padded.
  const FftPlan plan(bins, threads);
  const std::size_t m = plan.Size();
  std::vector<std::complex<float>> in(m), out(m);
  for (std::size_t i = 0; i < n; ++i) in[i] = std::complex<float>(y[i]);
  plan.Forward(in.data(), out.data());
  std::size_t best = 0;
  for (std::size_t k = 1; k < m; ++k)
    if (std::norm(out[k]) > std::norm(out[best])) best = k;
  const double bin_hz = rate / static_cast<double>(m);
  double tone_hz =
      (best < (m + 1) / 2 ? static_cast<double>(best) : static_cast<double>(best) - m) * bin_hz;
  // Fine: Newton on |sum y exp(-2 pi j f t)|^2, t centred on the span.
  const double scale = -2 * kPi / rate;
  const double cell_hz = rate / static_cast<double>(n);
  PhaseSums sums;
  for (int step = 0; step < 20; ++step) {
    sums = SumWithLinearPhase(y.data(), n, -0.5 * n, scale, tone_hz, threads);
    const double move = NewtonStepToPeak(sums, 0.25 * cell_hz);
    tone_hz += move;
    if (std::abs(move) < 1e-7 * cell_hz) break;
  }
  sums = SumWithLinearPhase(y.data(), n, -0.5 * n, scale, tone_hz, threads);
  const double a2 = std::norm(sums.s0) / (static_cast<double>(n) * n);  // tone power
  const double noise = total / n - a2;
  // Silence, or samples without noise (a constant, a computed tone): no
  // receiver records these, and their SNR would read as infinite and the
  // sigma as 0.
  if (!(total > 0))
    throw InputError(name + ": no signal: every sample of the span is zero: no measurement");
  if (!(noise > kLeastNoiseShare * total / n))
    throw InputError(name +
                     ": no signal: the samples hold no noise (a constant or a computed tone, "
                     "not a receiver's recording): no accuracy can be given, no measurement");
  const double nn = static_cast<double>(n);
  CarrierEstimate e;
  e.power = power;
  const double snr = noise > 0 ? a2 / noise : 1e30;
  e.tone_snr_db = 10 * std::log10(snr);
  e.output_snr_db = 10 * std::log10(snr * nn);
  // The periodogram has about n independent cells.
  if (!(snr * nn > DetectionOutputSnr(n)))
    throw InputError(name + Format(": no carrier above the noise (tone %.1f dB over the noise in "
                                   "the periodogram, %.1f dB needed): no measurement",
                                   e.output_snr_db, 10 * std::log10(DetectionOutputSnr(n))));
  e.below_threshold = snr * nn < BoundThresholdOutputSnr(n);
  const double var_omega = 6.0 / (snr * nn * (nn * nn - 1)) * rate * rate;  // (rad/s)^2
  e.sigma_hz = std::sqrt(var_omega) / (2 * kPi) / power;
  e.frequency_hz = signal.center_frequency_hz + tone_hz / power;
  return e;
}

}  // namespace tuka_tool

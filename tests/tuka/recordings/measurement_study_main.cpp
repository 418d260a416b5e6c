// A randomized study of the sigmas that tuka measure states, run by hand:
// each class of signal draws its sample rate, symbol rate, roll-off,
// centre, SNR, delay, Doppler, rate and span at random, and the table gives
// per class the runs measured, flagged and refused, the fraction of the
// reported differences within 5 sigma and the rms of error/sigma.
//   tuka_measurement_study [trials per class] [seed] [class name]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "recordings/detection_threshold.h"
#include "recordings/difference_measurement.h"
#include "synthetic_pair.h"

namespace tuka_tool {
namespace {

struct Draw {
  PairSetup setup;
  DifferenceRequest request;
  bool expect_tdoa_unresolved = false;  // a tone, or a period within the range
  bool expect_drift_warning = false;
};

struct Tally {
  int runs = 0, refused = 0, below = 0, tdoa_unresolved = 0, fdoa_unresolved = 0, warned = 0;
  int tdoa = 0, fdoa = 0, tdoa_within = 0, fdoa_within = 0;
  double sum_t = 0, sum_f = 0, sum_tf = 0, worst_t = 0, worst_f = 0;
  int missed_flags = 0;  // an expected flag that did not fire
  int both = 0;
  int rates = 0;
  double sum_r = 0;  // the searched rate's error over its sigma
};

double Uniform(std::mt19937_64& g, double a, double b) {
  return std::uniform_real_distribution<double>(a, b)(g);
}
double LogUniform(std::mt19937_64& g, double a, double b) {
  return std::exp(Uniform(g, std::log(a), std::log(b)));
}

// The channel SNR in the symbol band that gives an output SNR B T gamma / 2
// (equal channels: 1/gamma = (2/g + 1/g^2) / 2), as C/N0 in dB-Hz.
double Cn0For(double output_snr, double band_hz, double duration_s, double symbol_rate_hz) {
  const double gamma = 2 * output_snr / (band_hz * duration_s);
  const double g = gamma * (1 + std::sqrt(1 + 2 / gamma)) / 2;
  return 10 * std::log10(g * symbol_rate_hz);
}

// Everything common: a rate, a length, a carrier within the band, a search
// range, delay and Doppler within it, an SNR from the threshold up.
Draw Common(std::mt19937_64& g, double rate_lo, double rate_hi, int log2_lo, int log2_hi,
            double symbol_lo_over_t, double symbol_hi_over_rate, double centre_min_over_rate,
            double margin_lo_db = -1, double margin_hi_db = 20) {
  Draw d;
  PairSetup& s = d.setup;
  s.rate_hz = LogUniform(g, rate_lo, rate_hi);
  s.samples = std::size_t{1} << std::uniform_int_distribution<int>(log2_lo, log2_hi)(g);
  const double t = static_cast<double>(s.samples) / s.rate_hz;
  s.rolloff = Uniform(g, 0.2, 0.5);
  s.bpsk = Uniform(g, 0, 1) < 0.5;
  const double lo = std::max(500.0, symbol_lo_over_t / t);
  s.symbol_rate_hz = LogUniform(g, lo, std::max(lo * 1.01, symbol_hi_over_rate * s.rate_hz));
  const double half_band = 0.5 * s.symbol_rate_hz * (1 + s.rolloff);
  const double room = std::max(0.0, 0.48 * s.rate_hz - half_band);
  const double centre = std::min(room, Uniform(g, centre_min_over_rate, 0.45) * s.rate_hz);
  s.carrier_hz = (Uniform(g, 0, 1) < 0.5 ? -1 : 1) * centre;
  const double band = s.symbol_rate_hz * (1 + s.rolloff);
  const double max_delay = std::min(0.2 * t, LogUniform(g, 30 / band, 3e3 / band));
  const double max_doppler = std::min(s.rate_hz / 8, LogUniform(g, 20 / t, 1000));
  d.request = {"a", "b", max_delay, max_doppler, 2};
  s.delay_s = Uniform(g, -0.85, 0.85) * max_delay;
  s.doppler_hz = Uniform(g, -0.85, 0.85) * max_doppler;
  const double cells = (2 * max_delay * s.rate_hz + 1) * (4 * max_doppler * t + 1);
  const double threshold = BoundThresholdOutputSnr(static_cast<std::size_t>(cells));
  const double output = threshold * std::pow(10.0, Uniform(g, margin_lo_db, margin_hi_db) / 10);
  s.cn0_db_hz = Cn0For(output, band, t, s.symbol_rate_hz);
  s.seed = g();
  return d;
}

Draw Drawn(const std::string& what, std::mt19937_64& g) {
  if (what == "off-centre")  // away from 0 Hz, no --center
    return Common(g, 0.5e6, 20e6, 15, 18, 300, 0.25, 0.1);
  if (what == "narrowband") {  // narrow at a high rate, no --center
    Draw d = Common(g, 4e6, 20e6, 17, 20, 300, 0.01, 0.0);
    // The coarse search sees the whole band's noise: it detects a narrow
    // band only some dB above the threshold in the band.
    d.setup.cn0_db_hz += Uniform(g, 2, 8);
    return d;
  }
  if (what == "near-threshold")  // within 6 dB of the threshold, anywhere
    return Common(g, 0.5e6, 20e6, 14, 17, 300, 0.5, 0.0, 0, 6);
  if (what == "full-band") {  // the band fills most of the rate
    Draw d = Common(g, 0.5e6, 20e6, 14, 16, 300, 0.8, 0.0);
    const double before = d.setup.symbol_rate_hz;
    d.setup.symbol_rate_hz = Uniform(g, 0.5, 0.75) * d.setup.rate_hz;
    d.setup.carrier_hz = 0;
    d.setup.cn0_db_hz += 10 * std::log10(d.setup.symbol_rate_hz / before);
    return d;
  }
  if (what == "wideband")  // up to 0.8 of the rate, anywhere
    return Common(g, 0.5e6, 20e6, 14, 17, 300, 0.8, 0.0);
  if (what == "tone") {
    Draw d = Common(g, 0.5e6, 20e6, 14, 17, 300, 0.1, 0.0);
    d.setup.qpsk = false;
    d.expect_tdoa_unresolved = true;
    return d;
  }
  if (what == "periodic") {  // a period within the range: ambiguous; beyond it: not
    Draw d = Common(g, 0.5e6, 10e6, 15, 17, 300, 0.1, 0.0);
    const double max_delay = *d.request.max_delay_s;
    const double period_s = max_delay * LogUniform(g, 0.1, 4.0);
    d.setup.symbol_period =
        std::max<std::int64_t>(8, std::llround(period_s * d.setup.symbol_rate_hz));
    d.expect_tdoa_unresolved =
        static_cast<double>(d.setup.symbol_period) / d.setup.symbol_rate_hz < 0.9 * max_delay;
    return d;
  }
  if (what == "rate-searched" || what == "rate-unsearched") {
    Draw d = Common(g, 0.5e6, 4e6, 16, 19, 300, 0.05, 0.0);
    const double t = static_cast<double>(d.setup.samples) / d.setup.rate_hz;
    // Rates that turn the span's ends by a quarter to 20 cycles.
    const double rate = (Uniform(g, 0, 1) < 0.5 ? -1 : 1) * LogUniform(g, 1.0, 80.0) / (t * t);
    d.setup.doppler_rate_hz_s = rate;
    if (what == "rate-searched")
      d.request.max_doppler_rate_hz_s = std::abs(rate) * Uniform(g, 1.2, 3.0);
    else
      d.expect_drift_warning = std::abs(rate) * t * t > 20;
    return d;
  }
  if (what == "long") {  // long captures, wide delay ranges
    Draw d = Common(g, 0.5e6, 2e6, 19, 20, 2000, 0.3, 0.0);
    const double t = static_cast<double>(d.setup.samples) / d.setup.rate_hz;
    const double max_delay = std::min(0.2 * t, LogUniform(g, 2e-3, 40e-3));
    d.request.max_delay_s = max_delay;
    d.request.max_doppler_hz = LogUniform(g, 20 / t, 60);
    d.setup.delay_s = Uniform(g, -0.85, 0.85) * max_delay;
    d.setup.doppler_hz = Uniform(g, -0.85, 0.85) * *d.request.max_doppler_hz;
    return d;
  }
  if (what == "fixed-drift") {  // a drift that smears the search's peak
    Draw d;
    d.setup.rate_hz = 1.6e6;
    d.setup.samples = 1 << 17;
    d.setup.symbol_rate_hz = 1.7e4;
    d.setup.rolloff = 0.48;
    d.setup.bpsk = true;
    d.setup.carrier_hz = -1.44e5;
    d.setup.doppler_rate_hz_s = -5000;
    d.request = {"a", "b", 4.2e-3, 880.0, 2};
    d.request.max_doppler_rate_hz_s = 10000;
    d.setup.cn0_db_hz = Uniform(g, 56, 60);
    d.setup.delay_s = Uniform(g, -0.85, 0.85) * 4.2e-3;
    d.setup.doppler_hz = Uniform(g, -0.85, 0.85) * 880;
    d.setup.seed = g();
    return d;
  }
  if (what == "fixed-offcentre") {  // the test's off-centre class, other delays
    Draw d;
    d.setup.samples = 1 << 15;
    d.setup.symbol_rate_hz = 5e4;
    d.setup.carrier_hz = 3e5;
    d.setup.cn0_db_hz = 55;
    d.request = {"a", "b", 200e-6, 200.0, 4};
    d.setup.delay_s = Uniform(g, -0.85, 0.85) * 200e-6;
    d.setup.doppler_hz = Uniform(g, -0.85, 0.85) * 200;
    d.setup.seed = g();
    if (std::getenv("STUDY_TEST_PATTERN")) {  // the test's delays and Dopplers, in step
      const int t = static_cast<int>(d.setup.seed % 40);
      d.setup.delay_s = 200e-6 * (0.13 + 0.01 * t);
      d.setup.doppler_hz = 200 * (-0.4 + 0.0125 * t);
    }
    return d;
  }
  std::fprintf(stderr, "unknown class %s\n", what.c_str());
  std::exit(2);
}

void Run(const std::string& what, int trials, std::uint64_t seed) {
  std::mt19937_64 g(seed ^ std::hash<std::string>{}(what));
  Tally y;
  for (int i = 0; i < trials; ++i) {
    const Draw d = Drawn(what, g);
    const PairSetup& s = d.setup;
    ++y.runs;
    DifferenceMeasurement m;
    try {
      const SignalPair pair = MakeSignalPair(s);
      m = MeasureDifference(pair.first, pair.second, d.request);
    } catch (const std::exception& e) {
      if (std::getenv("STUDY_VERBOSE"))
        std::printf("  %s #%d refused: %.90s\n", what.c_str(), i, e.what());
      ++y.refused;
      continue;
    }
    const bool warned =
        !m.warnings.empty() && m.warnings.back().find("drifts") != std::string::npos;
    y.warned += warned;
    if (m.below_threshold) {
      ++y.below;
      continue;
    }
    if (d.expect_tdoa_unresolved && m.tdoa_unresolved.empty()) ++y.missed_flags;
    if (d.expect_drift_warning && !warned) ++y.missed_flags;
    const double truth_hz = s.doppler_hz + s.doppler_rate_hz_s * (m.fdoa_instant_s + s.delay_s);
    const double et = (m.tdoa_s - s.delay_s) / m.bounds.sigma_delay_s;
    const double ef = (m.fdoa_hz + truth_hz) / m.bounds.sigma_doppler_hz;
    const char* flag = "";
    if (m.tdoa_unresolved.empty()) {
      ++y.tdoa;
      y.tdoa_within += std::abs(et) < 5;
      y.sum_t += et * et;
      y.worst_t = std::max(y.worst_t, std::abs(et));
      if (std::abs(et) >= 5) flag = " TDOA-OUT";
    } else {
      ++y.tdoa_unresolved;
    }
    if (m.fdoa_unresolved.empty()) {
      ++y.fdoa;
      y.fdoa_within += std::abs(ef) < 5;
      y.sum_f += ef * ef;
      y.worst_f = std::max(y.worst_f, std::abs(ef));
      if (std::abs(ef) >= 5) flag = std::abs(et) >= 5 ? " BOTH-OUT" : " FDOA-OUT";
    } else {
      ++y.fdoa_unresolved;
    }
    if (m.rate_searched && m.fdoa_unresolved.empty()) {
      const double er = (m.fdoa_rate_hz_s + s.doppler_rate_hz_s) / m.fdoa_rate_sigma_hz_s;
      y.sum_r += er * er;
      ++y.rates;
    }
    if (m.tdoa_unresolved.empty() && m.fdoa_unresolved.empty()) {
      y.sum_tf += et * ef;
      ++y.both;
    }
    if (std::getenv("STUDY_VERBOSE") || *flag)
      std::printf(
          "  %s #%d%s cn0=%.2f seed=%llu fs=%.4g N=%zu Rs=%.4g a=%.2f %s fc=%.4g tau=%.4g nu=%.4g "
          "rate=%.3g "
          "span=%.3g/%.3g out=%.1f/%.1f dB B=%.4g beta=%.4g ct=%.4g et=%.2f ef=%.2f st=%.3g "
          "bt=%.3g sf=%.3g bf=%.3g %s|%s\n",
          what.c_str(), i, flag, s.cn0_db_hz, static_cast<unsigned long long>(s.seed), s.rate_hz,
          s.samples, s.symbol_rate_hz, s.rolloff, s.qpsk ? (s.bpsk ? "bpsk" : "qpsk") : "tone",
          s.carrier_hz, s.delay_s, s.doppler_hz, s.doppler_rate_hz_s, *d.request.max_delay_s,
          *d.request.max_doppler_hz, m.output_snr_db, m.threshold_output_snr_db,
          m.noise_bandwidth_hz, m.rms_bandwidth_hz, m.centroid_hz, et, ef, m.bounds.sigma_delay_s,
          m.bound_sigma_delay_s, m.bounds.sigma_doppler_hz, m.bound_sigma_doppler_hz,
          m.tdoa_unresolved.substr(0, 120).c_str(), m.fdoa_unresolved.substr(0, 40).c_str());
    std::fflush(stdout);
  }
  const auto rms = [](double sum, int n) { return n > 0 ? std::sqrt(sum / n) : 0.0; };
  std::printf(
      "| %s | %d | %d | %d | %d/%d | %d | %d | %.3f | %.2f | %.1f | %d | %.3f | %.2f | %.1f | "
      "%.2f | %d | %.2f |\n",
      what.c_str(), y.runs, y.refused, y.below, y.tdoa_unresolved, y.fdoa_unresolved, y.warned,
      y.tdoa, y.tdoa > 0 ? static_cast<double>(y.tdoa_within) / y.tdoa : 1.0, rms(y.sum_t, y.tdoa),
      y.worst_t, y.fdoa, y.fdoa > 0 ? static_cast<double>(y.fdoa_within) / y.fdoa : 1.0,
      rms(y.sum_f, y.fdoa), y.worst_f,
      y.both > 0 ? y.sum_tf / y.both / (rms(y.sum_t, y.tdoa) * rms(y.sum_f, y.fdoa) + 1e-300) : 0.0,
      y.missed_flags, rms(y.sum_r, y.rates));
  std::fflush(stdout);
}

}  // namespace
}  // namespace tuka_tool

int main(int argc, char** argv) {
  const int trials = argc > 1 ? std::atoi(argv[1]) : 100;
  const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  const std::vector<std::string> all = {"off-centre", "narrowband",    "wideband",        "tone",
                                        "periodic",   "rate-searched", "rate-unsearched", "long"};
  std::printf(
      "| class | runs | refused | below threshold | unresolved tdoa/fdoa | drift warned | tdoa "
      "measured | within 5 sigma | rms/sigma | worst | fdoa measured | within 5 sigma | "
      "rms/sigma | worst | corr | missed flags | rate rms/sigma |\n");
  if (argc > 3)
    tuka_tool::Run(argv[3], trials, seed);
  else
    for (const std::string& what : all) tuka_tool::Run(what, trials, seed);
  return 0;
}

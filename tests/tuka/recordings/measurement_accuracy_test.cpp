// The sigmas that tuka measure states hold for every kind of signal: over
// seeded trials of each class, the errors in units of their own sigma.
#include <gtest/gtest.h>

#include <cmath>

#include "recordings/difference_measurement.h"
#include "synthetic_pair.h"

namespace tuka_tool {
namespace {

struct SignalClass {
  const char* what;
  PairSetup setup;
  double max_delay_s, max_doppler_hz;
  bool tone = false;  // its delay is not resolved, its Doppler is
};

SignalClass Class(const char* what, std::size_t samples, double symbol_rate, bool bpsk,
                  double carrier_hz, double snr_db, double max_delay_s, double max_doppler_hz,
                  double rate_hz = 1e6) {
  SignalClass c{what, {}, max_delay_s, max_doppler_hz};
  c.setup.rate_hz = rate_hz;
  c.setup.samples = samples;
  c.setup.symbol_rate_hz = symbol_rate;
  c.setup.bpsk = bpsk;
  c.setup.carrier_hz = carrier_hz;
  c.setup.cn0_db_hz = snr_db + 10 * std::log10(rate_hz);  // snr_db per sample
  c.tone = symbol_rate == 0;
  c.setup.qpsk = !c.tone;
  return c;
}

// Each class over 40 trials, delays and Dopplers spread across the range:
// every measured difference within 5 sigma (a Gaussian error passes 5 sigma
// once in 1.7 million: any miss is a wrong sigma), and the rms of the
// errors over their sigmas at most 1.25 (40 trials estimate a ratio of 1
// to 11 %, so a right sigma stays clear of it). The first five are the
// kinds of signal the sigmas were built on; the rest are cases the
// randomized study (tuka_measurement_study) found wrong: a tone over a
// capture so short that its Doppler's time blocks are few (8) once showed
// a false drift, which grew its sigma past the range.
TEST(MeasurementAccuracy, TheStatedSigmasHoldForEveryKindOfSignal) {
  const SignalClass classes[] = {
      Class("centred wideband QPSK", 1 << 14, 5e5, false, 0.0, -5, 100e-6, 200),
      Class("off-centre QPSK, 50 kBd at +300 kHz", 1 << 15, 5e4, false, 3e5, -5, 200e-6, 200),
      Class("narrow BPSK, 2 kBd, strong", 1 << 15, 2e3, true, -1.2e5, 10, 1e-3, 100),
      Class("narrow BPSK, 4 kBd, weak", 1 << 15, 4e3, true, 2.5e5, -12, 1e-3, 100),
      Class("QPSK 20 kBd at -200 kHz, near the threshold", 1 << 15, 2e4, false, -2e5, -11, 300e-6,
            100),
      Class("a tone at -7 MHz, 2 ms at 16 MS/s", 1 << 15, 0, false, -7e6, -13, 400e-6, 2700, 16e6),
  };
  const int trials = 40;
  for (const SignalClass& c : classes) {
    double sum_t = 0, sum_f = 0;
    int measured_t = 0, measured_f = 0;
    for (int t = 0; t < trials; ++t) {
      PairSetup s = c.setup;
      s.seed = 1000 + static_cast<std::uint64_t>(t);
      s.delay_s = c.max_delay_s * (0.13 + 0.01 * t);
      s.doppler_hz = c.max_doppler_hz * (-0.4 + 0.0125 * t);
      const SignalPair pair = MakeSignalPair(s);
      const DifferenceMeasurement m = MeasureDifference(
          pair.first, pair.second, {"a", "b", c.max_delay_s, c.max_doppler_hz, 2});
      if (m.below_threshold) continue;
      if (c.tone) {
        EXPECT_FALSE(m.tdoa_unresolved.empty()) << c.what << " trial " << t;
        EXPECT_TRUE(m.fdoa_unresolved.empty())
            << c.what << " trial " << t << ": " << m.fdoa_unresolved;
        EXPECT_TRUE(m.warnings.empty()) << c.what << " trial " << t << ": " << m.warnings[0];
      }
      if (m.tdoa_unresolved.empty()) {
        const double et = (m.tdoa_s - s.delay_s) / m.bounds.sigma_delay_s;
        EXPECT_LT(std::abs(et), 5.0) << c.what << " trial " << t;
        sum_t += et * et;
        ++measured_t;
      } else if (!c.tone) {
        continue;  // neither is counted
      }
      if (m.fdoa_unresolved.empty()) {
        const double ef = (m.fdoa_hz + s.doppler_hz) / m.bounds.sigma_doppler_hz;
        EXPECT_LT(std::abs(ef), 5.0) << c.what << " trial " << t;
        sum_f += ef * ef;
        ++measured_f;
      }
    }
    // Near the threshold, many are flagged.
    ASSERT_GE(measured_f, trials / 4) << c.what;
    if (!c.tone) {
      EXPECT_LE(std::sqrt(sum_t / measured_t), 1.25) << c.what;
    }
    EXPECT_LE(std::sqrt(sum_f / measured_f), 1.25) << c.what;
  }
}

}  // namespace
}  // namespace tuka_tool

namespace tuka_tool {
namespace {

// A Doppler that changes across ten seconds: searched, its rate comes back
// within its sigma (every trial within 5 sigma; the rms over the 32 trials
// of both signs at most 1.25 of it, which 32 trials estimate to 9 %) and
// the fdoa is the one at the stated instant; not searched, the drift is
// said.
TEST(MeasurementAccuracy, ADopplerRateIsFoundOrSaid) {
  struct Case {
    double rate_hz_s, searched_hz_s;
  } cases[] = {{1.0, 2.0}, {-1.0, 2.0}, {0.5, 0.0}};
  double sum_r = 0, sum_f = 0;
  int searched = 0;
  for (const Case& c : cases) {
    const int trials = c.searched_hz_s > 0 ? 16 : 2;
    for (int t = 0; t < trials; ++t) {
      PairSetup s;
      s.rate_hz = 5e3;
      s.samples = 50000;  // 10 s
      s.symbol_rate_hz = 1e3;
      s.carrier_hz = 0.8e3;
      s.cn0_db_hz = 37;  // 0 dB per sample
      s.delay_s = 231e-6 + 17e-6 * t;
      s.doppler_hz = -3.0 + 0.7 * t;
      s.doppler_rate_hz_s = c.rate_hz_s;
      s.seed = 500 + static_cast<std::uint64_t>(t);
      const SignalPair pair = MakeSignalPair(s);
      DifferenceRequest request{"a", "b", 1e-3, 20.0, 2};
      request.max_doppler_rate_hz_s = c.searched_hz_s;
      const DifferenceMeasurement m = MeasureDifference(pair.first, pair.second, request);
      ASSERT_TRUE(m.fdoa_unresolved.empty()) << m.fdoa_unresolved;
      if (c.searched_hz_s == 0) {
        ASSERT_EQ(m.warnings.size(), 1u);
        EXPECT_NE(m.warnings[0].find("--max-doppler-rate"), std::string::npos) << m.warnings[0];
        continue;
      }
      EXPECT_TRUE(m.warnings.empty());
      // The second's sample paired with the first's middle one.
      const double truth_hz = s.doppler_hz + c.rate_hz_s * (m.fdoa_instant_s + s.delay_s);
      const double er = (m.fdoa_rate_hz_s + c.rate_hz_s) / m.fdoa_rate_sigma_hz_s;
      const double ef = (m.fdoa_hz + truth_hz) / m.bounds.sigma_doppler_hz;
      EXPECT_LT(std::abs(er), 5.0) << c.rate_hz_s << " trial " << t;
      EXPECT_LT(std::abs(ef), 5.0) << c.rate_hz_s << " trial " << t;
      sum_r += er * er;
      sum_f += ef * ef;
      ++searched;
    }
  }
  EXPECT_LE(std::sqrt(sum_r / searched), 1.25);
  EXPECT_LE(std::sqrt(sum_f / searched), 1.25);
}

}  // namespace
}  // namespace tuka_tool

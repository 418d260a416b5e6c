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
};

SignalClass Class(const char* what, std::size_t samples, double symbol_rate, bool bpsk,
                  double carrier_hz, double snr_db, double max_delay_s, double max_doppler_hz) {
  SignalClass c{what, {}, max_delay_s, max_doppler_hz};
  c.setup.samples = samples;  // at 1 MS/s
  c.setup.symbol_rate_hz = symbol_rate;
  c.setup.bpsk = bpsk;
  c.setup.carrier_hz = carrier_hz;
  c.setup.cn0_db_hz = snr_db + 60;  // per sample at 1 MS/s
  return c;
}

// Each class over 40 trials, delays and Dopplers spread across the range:
// every measured difference within 5 sigma (a Gaussian error passes 5 sigma
// once in 1.7 million: any miss is a wrong sigma), and the rms of the
// errors over their sigmas at most 1.25 (40 trials estimate a ratio of 1
// to 11 %, so a right sigma stays clear of it).
TEST(MeasurementAccuracy, TheStatedSigmasHoldForEveryKindOfSignal) {
  const SignalClass classes[] = {
      Class("centred wideband QPSK", 1 << 14, 5e5, false, 0.0, -5, 100e-6, 200),
      Class("off-centre QPSK, 50 kBd at +300 kHz", 1 << 15, 5e4, false, 3e5, -5, 200e-6, 200),
      Class("narrow BPSK, 2 kBd, strong", 1 << 15, 2e3, true, -1.2e5, 10, 1e-3, 100),
      Class("narrow BPSK, 4 kBd, weak", 1 << 15, 4e3, true, 2.5e5, -12, 1e-3, 100),
      Class("QPSK 20 kBd at -200 kHz, near the threshold", 1 << 15, 2e4, false, -2e5, -11, 300e-6,
            100),
  };
  const int trials = 40;
  for (const SignalClass& c : classes) {
    double sum_t = 0, sum_f = 0;
    int measured = 0;
    for (int t = 0; t < trials; ++t) {
      PairSetup s = c.setup;
      s.seed = 1000 + static_cast<std::uint64_t>(t);
      s.delay_s = c.max_delay_s * (0.13 + 0.015 * t);
      s.doppler_hz = c.max_doppler_hz * (-0.4 + 0.02 * t);
      const SignalPair pair = MakeSignalPair(s);
      const DifferenceMeasurement m = MeasureDifference(
          pair.first, pair.second, {"a", "b", c.max_delay_s, c.max_doppler_hz, 2});
      if (m.below_threshold || !m.tdoa_unresolved.empty()) continue;
      const double et = (m.tdoa_s - s.delay_s) / m.bounds.sigma_delay_s;
      const double ef = (m.fdoa_hz + s.doppler_hz) / m.bounds.sigma_doppler_hz;
      EXPECT_LT(std::abs(et), 5.0) << c.what << " trial " << t;
      EXPECT_LT(std::abs(ef), 5.0) << c.what << " trial " << t;
      sum_t += et * et;
      sum_f += ef * ef;
      ++measured;
    }
    ASSERT_GE(measured, trials / 2) << c.what;
    EXPECT_LE(std::sqrt(sum_t / measured), 1.25) << c.what;
    EXPECT_LE(std::sqrt(sum_f / measured), 1.25) << c.what;
  }
}

}  // namespace
}  // namespace tuka_tool

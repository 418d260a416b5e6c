// The carrier of one recording: a tone or a QPSK carrier (through its 4th
// power) comes back within its Rife-Boorstyn bound, and the bound is the
// error it has (for a tone) or a safe one (for the 4th power).
#include "recordings/carrier_estimate.h"

#include <gtest/gtest.h>

#include <cmath>

#include "io/input_error.h"
#include "recordings/synthetic_signal.h"

namespace tuka_tool {
namespace {

IqSignal Carrier(bool qpsk, double offset_hz, double cn0_db_hz, std::uint64_t seed) {
  IqSignal s;
  s.sample_rate_hz = 100e3;
  s.center_frequency_hz = 11.2e9;
  s.center_frequency_known = true;
  s.samples.assign(1 << 14, {});
  SyntheticCarrier carrier;
  carrier.qpsk = qpsk;
  carrier.symbol_rate_hz = 20e3;
  carrier.symbol_seed = seed;
  carrier.cn0_hz = std::pow(10.0, cn0_db_hz / 10);
  AddCarrier(s.samples, s.sample_rate_hz, s.center_frequency_hz, 0.0, carrier,
             {s.center_frequency_hz + offset_hz, 0.0, 0.0, 0.7});
  AddWhiteNoise(s.samples, s.sample_rate_hz, 1.0, seed + 100);
  return s;
}

TEST(CarrierEstimate, ToneAndQpskCarriersComeBackWithinTheirBound) {
  struct Case {
    bool qpsk;
    unsigned power;
    double offset_hz, cn0_db_hz;
    double lowest_ratio;  // of rms error to the stated sigma
  } cases[] = {{false, 1, 1234.56, 60, 0.7},
               {false, 1, -20001.3, 45, 0.7},
               // The 4th power's self-noise (the pulse shaping's) counts as
               // noise in the SNR: the bound is on the safe side there.
               {true, 4, 777.7, 70, 0.4}};
  for (const Case& c : cases) {
    double squared = 0, sigma = 0;
    const int trials = 40;
    for (int t = 0; t < trials; ++t) {
      const CarrierEstimate e =
          EstimateCarrier(Carrier(c.qpsk, c.offset_hz, c.cn0_db_hz, 10 + t), c.power, "rec", 2);
      squared += std::pow(e.frequency_hz - (11.2e9 + c.offset_hz), 2);
      sigma += e.sigma_hz;
      EXPECT_FALSE(e.below_threshold);
    }
    const double rms = std::sqrt(squared / trials);
    EXPECT_LT(rms / (sigma / trials), 1.3) << c.offset_hz;
    EXPECT_GT(rms / (sigma / trials), c.lowest_ratio) << c.offset_hz;
  }
}

TEST(CarrierEstimate, NoCarrierInTheNoiseGivesNoNumber) {
  try {
    EstimateCarrier(Carrier(false, 100.0, 0.0, 3), 1, "noise.sigmf-meta", 2);
    ADD_FAILURE();
  } catch (const InputError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("noise.sigmf-meta: no carrier above the noise", 0), 0u);
  }
}

}  // namespace
}  // namespace tuka_tool

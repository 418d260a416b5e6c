// Resampling between receivers' rates: the same band-limited signal as one
// sampled at the new rate to begin with, and no resampling between rates
// without a small ratio.
#include "recordings/resample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "recordings/synthetic_signal.h"

namespace tuka_tool {
namespace {

IqSignal Qpsk(double rate_hz, double seconds) {
  IqSignal s;
  s.sample_rate_hz = rate_hz;
  s.samples.assign(static_cast<std::size_t>(seconds * rate_hz), {});
  SyntheticCarrier carrier;
  carrier.symbol_rate_hz = 200e3;
  AddCarrier(s.samples, rate_hz, 0.0, 0.0, carrier, {30e3, 1.3e-6, 0.0, 0.2});
  return s;
}

TEST(Resample, GivesTheSignalSampledAtTheNewRate) {
  for (const auto& [from_hz, to_hz] : {std::pair{1.25e6, 1e6}, std::pair{1e6, 2.4e6}}) {
    const IqSignal resampled = Resample(Qpsk(from_hz, 0.02), to_hz, 2);
    const IqSignal direct = Qpsk(to_hz, 0.02);
    EXPECT_EQ(resampled.sample_rate_hz, to_hz);
    ASSERT_EQ(resampled.samples.size(), direct.samples.size());
    // Away from the ends, where the transform's wrap-around rings.
    double worst = 0, scale = 0;
    const std::size_t n = direct.samples.size();
    for (std::size_t i = n / 4; i < 3 * n / 4; ++i) {
      worst = std::max(worst, double(std::abs(resampled.samples[i] - direct.samples[i])));
      scale = std::max(scale, double(std::abs(direct.samples[i])));
    }
    EXPECT_LT(worst, 1e-2 * scale) << from_hz << " -> " << to_hz;
  }
  EXPECT_THROW(Resample(Qpsk(1e6, 0.001), 1e6 * 1.0000001, 1), std::invalid_argument);
}

}  // namespace
}  // namespace tuka_tool

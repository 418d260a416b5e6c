// Samples in memory with what places them in time and frequency.
#pragma once

#include <complex>
#include <optional>
#include <vector>

#include "io/utc_instant.h"

namespace tuka_tool {

struct IqSignal {
  std::vector<std::complex<float>> samples;
  double sample_rate_hz = 0.0;
  // The radio frequency that sits at 0 Hz in the samples (the receiver's
  // centre, moved by any mixing since); 0 when the recording does not say.
  double center_frequency_hz = 0.0;
  bool center_frequency_known = false;
  // The instant of samples[0]; none when the recording does not say.
  std::optional<UtcInstant> first_sample_time;
};

}  // namespace tuka_tool

// The accuracy study of the difference measurement: rms errors of tdoa and
// fdoa over many seeded trials against the bound the measurement states.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tuka_tool {

struct StudyPoint {
  double snr_db = 0.0;         // per channel, per sample
  double output_snr_db = 0.0;  // mean reported B T gamma / 2
  double threshold_output_snr_db = 0.0;
  double rms_delay_error_s = 0.0;
  double rms_doppler_error_hz = 0.0;
  double bound_delay_s = 0.0;  // Stein's, at the true SNR
  double bound_doppler_hz = 0.0;
  double mean_sigma_delay_s = 0.0;  // as reported, at the measured SNR
  double mean_sigma_doppler_hz = 0.0;
  std::size_t trials = 0, no_peak = 0, below_threshold = 0;
};

// `trials` pairs of 2^14 samples at 1 MS/s (QPSK at 500 kBd, roll-off
// 0.35, equal SNR in both channels), searched over +-100 us and +-200 Hz.
// Trials without a peak count in no_peak and not in the errors.
StudyPoint RunStudyPoint(double snr_db, std::size_t trials, std::uint64_t seed);

}  // namespace tuka_tool

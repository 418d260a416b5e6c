// The time and frequency difference of one signal in two recordings, with
// their accuracy. Conventions (the ones the fixes consume): the first
// recording came through sat1 (or the earlier epoch), the second through
// sat2. When the second holds the first's signal arriving tau seconds later
// and nu hertz higher, tdoa = tau and fdoa = -nu (a path that lengthens
// lowers the received frequency). tau counts from the recordings' first-
// sample instants and nu from their centre frequencies.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "recordings/caf_bounds.h"
#include "recordings/caf_search.h"
#include "recordings/iq_signal.h"

namespace tuka_tool {

struct DifferenceRequest {
  std::string first_name, second_name;   // named in errors
  std::optional<double> max_delay_s;     // searched over +-; default: see DefaultMaxDelay
  std::optional<double> max_doppler_hz;  // default: see DefaultMaxDoppler
  Workers threads = 0;
  double max_doppler_rate_hz_s = 0.0;  // a Doppler rate searched over +-; 0: none
  // The memory the whole measurement may take (bytes; 0: no budget given,
  // the search's correlations then take at most kDefaultSearchBytes at a
  // time, and the run at most MEMORY_BUDGET_BYTES). Refused past it, naming
  // --max-memory.
  std::size_t max_memory_bytes = 0;
  // Called as the search proceeds with (steps done, steps); may be empty.
  std::function<void(std::size_t, std::size_t)> progress{};
  // The centres of the ranges searched, in the output's conventions (tdoa
  // s, fdoa Hz): a range expected from the geometry need not lie about 0.
  double delay_center_s = 0.0, fdoa_center_hz = 0.0;
};

struct DifferenceMeasurement {
  double tdoa_s = 0.0;
  double fdoa_hz = 0.0;
  // Why a difference is not given (empty when it is): its peak is not
  // resolved within the range searched (a tone, a band too narrow for the
  // range, several near-equal peaks, a peak at the range's edge).
  std::string tdoa_unresolved, fdoa_unresolved;
  std::vector<std::string> warnings;  // what makes the figures less than they seem
  // The fdoa is the one at this instant: the middle of the first
  // recording's samples integrated, from its first sample (s).
  double fdoa_instant_s = 0.0;
  bool rate_searched = false;
  // The fdoa's rate of change (Hz/s, the fdoa's sign): fitted when
  // searched, else only estimated (the warning says when it shows).
  double fdoa_rate_hz_s = 0.0, fdoa_rate_sigma_hz_s = 0.0;
  CafBounds bounds;  // sigmas (the larger of the bound and the residuals' spread) and SNRs
  double bound_sigma_delay_s = 0.0, bound_sigma_doppler_hz = 0.0;  // the bound alone
  double snr_db = 0.0;                                             // effective input SNR gamma, dB
  double output_snr_db = 0.0;                                      // B T gamma / 2, dB
  double threshold_output_snr_db = 0.0;
  bool below_threshold = false;  // outliers, not the bound, rule the error
  double peak_ratio_db = 0.0;    // peak over the next peak
  double correlation = 0.0;
  double integration_s = 0.0;
  double sample_rate_hz = 0.0;
  double rms_bandwidth_hz = 0.0;    // beta / (2 pi), about the centroid
  double centroid_hz = 0.0;         // the common signal's, on the first's scale
  double noise_bandwidth_hz = 0.0;  // B: the band the common signal occupies
  double max_delay_s = 0.0, max_doppler_hz = 0.0;
  double delay_center_s = 0.0, fdoa_center_hz = 0.0;  // the ranges' centres
  std::vector<std::string> corrections;               // what was applied to tau and nu
  CafSurfaceSummary surface;
  std::size_t refine_transforms = 0, refine_fft_size = 0;  // the refinement's FFTs
  std::ptrdiff_t lag_min = 0;                              // of the surface's lag profile, samples
  double time_offset_s = 0.0;                              // second's first sample minus first's
  double frequency_offset_hz = 0.0;                        // second's centre minus first's
};

// The defaults: 40 ms (more than the largest difference of the delays
// through two geostationary satellites, 2 x 5,900 km / c = 39.3 ms), at
// most a fifth of the shorter recording; an eighth of the sample rate, at
// most 1 kHz.
double DefaultMaxDelay(double duration_s);
double DefaultMaxDoppler(double sample_rate_hz);

// What a measurement holds besides the search's correlations, for
// recordings of n1 and n2 samples (bytes): both recordings, the first's
// turned copy and the refinement's buffers (about 100 bytes a sample).
double MeasurementHeldBytes(std::size_t n1, std::size_t n2);
// The memory the search's correlations take at most without a budget.
inline constexpr std::size_t kDefaultSearchBytes = std::size_t{256} << 20;
// The memory a measurement plans for without a budget: recordings that
// would take more whole are cut to their signal's band (ReadCarrierPair).
inline constexpr std::size_t kDefaultMeasurementBytes = std::size_t{1} << 30;

// Measures, integrating all the samples the two recordings share at the
// delay found. Throws InputError naming the recordings: sample rates that
// differ, recordings too short for the delay range (the shorter must hold
// at least twice its width), no peak above the noise (no measurement then),
// a memory budget too small.
DifferenceMeasurement MeasureDifference(const IqSignal& first, const IqSignal& second,
                                        const DifferenceRequest& request);

}  // namespace tuka_tool

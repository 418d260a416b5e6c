// The coarse search of the cross-ambiguity surface
//   A(p, nu) = sum_i conj(first[i]) second[i + p] exp(-2 pi j nu i / rate)
// over whole-sample lags p and Doppler nu, by segmented cross-correlation:
// the first signal is cut into segments short enough that the Doppler turns
// their phase by at most a quarter turn, each segment is correlated with the
// second over all lags by FFT, and an FFT across the segments resolves the
// Doppler to 1/(2T) (Hann-windowed).
#pragma once

#include <complex>
#include <cstddef>
#include <functional>
#include <vector>

#include "recordings/parallel_blocks.h"

namespace tuka_tool {

struct CafSearchRequest {
  const std::complex<float>* first = nullptr;
  std::size_t first_count = 0;  // samples of `first` integrated
  const std::complex<float>* second = nullptr;
  std::ptrdiff_t second_offset = 0;  // second[second_offset + i + p] pairs with first[i]
  std::size_t second_count = 0;      // samples readable from `second`
  std::ptrdiff_t lag_min = 0;        // samples
  std::ptrdiff_t lag_max = 0;
  double max_doppler_hz = 0.0;  // searched over +-max_doppler_hz
  double sample_rate_hz = 0.0;
  Workers threads = 0;  // 0: all cores
  // The memory the segment correlations may take (bytes): the lags are
  // searched in blocks that fit it, so that memory is set by segments x
  // lags per block, not by the range.
  std::size_t memory_bytes = std::size_t{256} << 20;
  // Called after each block of lags with (blocks done, blocks); may be empty.
  std::function<void(std::size_t, std::size_t)> progress{};
};

struct CafSurfaceSummary {
  std::ptrdiff_t peak_lag = 0;  // samples
  double peak_doppler_hz = 0.0;
  double peak_power = 0.0;         // |A|^2 at the peak cell
  double lag_offset = 0.0;         // parabolic interpolation, samples, in (-1, 1)
  double doppler_offset_hz = 0.0;  // likewise, within one Doppler cell
  double doppler_step_hz = 0.0;    // Doppler cell spacing
  double noise_power = 0.0;        // mean |A|^2 of a cell without signal
  double next_peak_power = 0.0;    // largest outside the peak's main lobe
  std::size_t cells = 0;           // cells searched
  // The work done: `segments` correlations by FFTs of segment_fft_size
  // points (three each) per block of lags, one Doppler FFT of
  // doppler_fft_size per lag.
  std::size_t segments = 0, segment_fft_size = 0, doppler_fft_size = 0, lag_blocks = 0;
  std::vector<float> lag_profile;      // max over Doppler of |A|^2, per lag from lag_min
  std::vector<float> doppler_profile;  // |A|^2 along Doppler at the peak lag
  std::vector<double> doppler_hz;      // the Doppler of each doppler_profile cell
  // |A|^2 around the peak, for a picture: lags patch_first_lag on (rows),
  // the Doppler cells patch_doppler_hz (columns), row-major.
  std::ptrdiff_t patch_first_lag = 0;
  std::vector<double> patch_doppler_hz;
  std::vector<float> patch;
};

// Searches the surface. Samples of `second` outside [0, second_count) count
// as zero. Throws std::invalid_argument on an empty lag range or too few
// samples for a single segment.
CafSurfaceSummary SearchCrossAmbiguity(const CafSearchRequest& request);

// The segment length used for a Doppler range: rate / (4 max Doppler),
// at most `count`.
std::size_t CafSegmentLength(double sample_rate_hz, double max_doppler_hz, std::size_t count);

// The lags searched together within request.memory_bytes (at least 1).
std::size_t CafLagsPerBlock(const CafSearchRequest& request);

}  // namespace tuka_tool

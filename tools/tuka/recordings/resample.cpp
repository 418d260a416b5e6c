/*
 * Changes a signal's sample rate by a rational factor p/q: the spectrum is moved into an array of
 * another length and transformed back. The ratio is found first, because both transform lengths
 * are built from it.
 */
#include "recordings/resample.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "recordings/fft.h"

namespace tuka_tool {

namespace {

// Divides out each factor while it fits; 1 remains only if there was no other prime. n must be at
// least 1, since 0 would never stop dividing.
bool SmallFactors(std::uint64_t n) {
  for (std::uint64_t f : {2, 3, 5, 7})
    while (n % f == 0) n /= f;
  return n == 1;
}

// p/q = ratio to 1e-12, by continued fractions; false when none is small.
bool SmallRatio(double ratio, std::uint64_t& p, std::uint64_t& q) {
  // The seeds 0/1 and 1/0 start the recurrence of convergents. For 1.5, a = 1 gives 1/1, then x =
  // 2 gives (2*1+1)/(2*1+0) = 3/2.
  std::uint64_t p0 = 0, q0 = 1, p1 = 1, q1 = 0;
  double x = ratio;
  for (int i = 0; i < 40; ++i) {
    const auto a = static_cast<std::uint64_t>(std::floor(x));
    const std::uint64_t p2 = a * p1 + p0, q2 = a * q1 + q0;
    if (q2 > 100000 || p2 > 100000) return false;
    p0 = p1, q0 = q1, p1 = p2, q1 = q2;
    if (std::abs(static_cast<double>(p1) / q1 - ratio) <= 1e-12 * ratio) {
      p = p1;
      q = q1;
      return true;
    }
    // Without a remainder there is no further term, and the reciprocal below would divide by
    // nearly zero.
    if (x - a < 1e-15) return false;
    x = 1 / (x - a);
  }
  return false;
}

}  // namespace

IqSignal Resample(const IqSignal& signal, double rate_hz, Workers threads) {
  const std::size_t n = signal.samples.size();
  std::uint64_t p = 0, q = 0;
  if (n == 0 || !(rate_hz > 0) || !SmallRatio(rate_hz / signal.sample_rate_hz, p, q) ||
      !SmallFactors(p) || !SmallFactors(q))
    throw std::invalid_argument("no exact resampling between these sample rates");
  // One block count for both lengths keeps the bin spacing in hertz equal, so bins can be copied
  // without interpolation.
  const std::size_t blocks = FastFftSize((n + q - 1) / q);
  const std::size_t in_size = blocks * q, out_size = blocks * p;
  const FftPlan forward(in_size, threads), inverse(out_size, threads);
  std::vector<std::complex<float>> buffer(in_size), spectrum(in_size), resized(out_size);
  std::copy(signal.samples.begin(), signal.samples.end(), buffer.begin());
  forward.Forward(buffer.data(), spectrum.data());
  // Positive frequencies to the front, negative ones to the back.
  const std::size_t keep = std::min(in_size, out_size) / 2;
  // With lengths 8 and 12, bins 0 to 3 stay and bins 4 to 7 move to 8 to 11; the gap between stays
  // zero.
  for (std::size_t k = 0; k < keep; ++k) {
    resized[k] = spectrum[k];
    resized[out_size - 1 - k] = spectrum[in_size - 1 - k];
  }
  IqSignal out = signal;
  out.sample_rate_hz = rate_hz;
  out.samples.assign(out_size, {});
  inverse.Inverse(resized.data(), out.samples.data());
  // Cuts off the part that came from the zero padding.
  out.samples.resize(static_cast<std::size_t>(n * p / q));
  // A constant 1 sums to in_size in bin 0, so the input length, not the output's, restores the
  // amplitude.
  const float scale = 1.0f / static_cast<float>(in_size);
  for (std::complex<float>& x : out.samples) x *= scale;
  return out;
}

}  // namespace tuka_tool

// Synthetic recordings are the pulse train and phase they describe, made a
// block at a time over any number of threads with the same bytes.
#include "recordings/synthetic_signal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "recordings/rrc_pulse.h"
#include "recordings/sigmf_writer.h"
#include "recordings/simulated_recordings.h"

namespace tuka_tool {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The carrier as the description says, straight from the pulse and the
// instant's phase, in double.
std::complex<double> Described(double t, const SyntheticCarrier& c, const SyntheticPath& p,
                               double center_hz, double amplitude) {
  std::complex<double> s = 1.0;
  if (c.qpsk) {
    s = 0.0;
    const double u = (t - p.delay_s) * c.symbol_rate_hz;
    const auto centre = static_cast<std::int64_t>(std::floor(u));
    for (std::int64_t m = centre - 12; m <= centre + 12; ++m)
      s += SyntheticSymbol(c.symbol_seed, m, c.bpsk) *
           RootRaisedCosine(u - static_cast<double>(m), c.rolloff);
  }
  const double cycles =
      (p.carrier_hz + p.doppler_hz - center_hz) * t + 0.5 * p.doppler_rate_hz_s * t * t;
  return amplitude * s * std::polar(1.0, 2 * kPi * (cycles - std::floor(cycles)) + p.phase_rad);
}

// The tabulated pulse and the carried phase stay within float rounding of
// the description, for a fractional delay, a Doppler rate and a late start
// (float keeps 6e-8 of the amplitude; 3e-7 leaves room for the pulse
// train's sum of 25 terms).
TEST(SyntheticSignal, SamplesAreThePulseTrainAndPhaseTheyDescribe) {
  struct Case {
    const char* what;
    bool qpsk, bpsk;
    double start_s, delay_s, rate_hz_s;
  };
  for (const Case& k : {Case{"qpsk", true, false, 0.0, 3.3e-6, 0.0},
                        Case{"bpsk, late, drifting", true, true, 3600.0, 0.77e-3, 2.5},
                        Case{"tone, drifting", false, false, 7200.0, 0.0, -40.0}}) {
    SCOPED_TRACE(k.what);
    const double rate = 1e6, center = 1e9;
    SyntheticCarrier c;
    c.qpsk = k.qpsk;
    c.bpsk = k.bpsk;
    c.symbol_rate_hz = 123e3;
    c.cn0_hz = 1.0;
    const SyntheticPath p{center + 123456.7, k.delay_s, -321.5, 0.4, k.rate_hz_s};
    std::vector<std::complex<float>> samples(5000);
    AddCarrier(samples, rate, center, k.start_s, c, p, 3);
    const double amplitude = PrepareCarrier(c, p, center).amplitude;
    double worst = 0;
    for (std::size_t n = 0; n < samples.size(); ++n) {
      const double t = k.start_s + static_cast<double>(n) / rate;
      const std::complex<double> got(samples[n].real(), samples[n].imag());
      worst = std::max(worst, std::abs(got - Described(t, c, p, center, amplitude)) / amplitude);
    }
    // Late starts lose digits in the description's own phase: its cycles
    // carry a rounding of about one unit in the last place each, reference
    // and anchor both, so four such units of the largest cycles count are
    // allowed on top.
    const double t_end = k.start_s + static_cast<double>(samples.size()) / rate;
    const double cycles =
        std::abs(123456.7 - 321.5) * t_end + 0.5 * std::abs(k.rate_hz_s) * t_end * t_end;
    EXPECT_LT(worst, 3e-7 + 4 * 2 * kPi * std::numeric_limits<double>::epsilon() * cycles);
  }
}

// A recording streamed in blocks is the whole recording rendered at once,
// for any thread count: across a block's edge and off the phase anchors.
TEST(SyntheticSignal, StreamedRecordingsAreTheSameBytesForAnyThreads) {
  SimulatedRecording r;
  r.name = "sat1";
  r.sample_rate_hz = 2e6;
  r.center_hz = 1e9;
  r.start_s = 0.25;
  r.samples = SIMULATED_BLOCK_SAMPLES + 777;
  r.noise_seed = 99;
  SyntheticCarrier qpsk;
  qpsk.symbol_rate_hz = 300e3;
  qpsk.cn0_hz = 1e7;
  SyntheticCarrier tone;
  tone.qpsk = false;
  tone.cn0_hz = 1e6;
  r.carriers.push_back({qpsk, {1e9 - 4e5, 1.7e-6, 55.0, 0.3, 0.0}});
  r.carriers.push_back({tone, {1e9 + 3e5, 0.0, -20.0, 1.1, 3.0}});

  std::vector<std::complex<float>> whole(r.samples);
  for (const CarrierThroughPath& c : r.carriers)
    AddCarrier(whole, r.sample_rate_hz, r.center_hz, r.start_s, c.carrier, c.path, 2);
  AddWhiteNoise(whole, r.sample_rate_hz, 1.0, r.noise_seed);
  const std::string expected = Cf32LeBytes(whole);
  for (const unsigned threads : {1u, 3u}) {
    SCOPED_TRACE(threads);
    const std::vector<OutputFile> files = SimulatedRecordingFiles("dir", {r}, threads);
    ASSERT_EQ(files[0].path, "dir/sat1.sigmf-data");
    ASSERT_TRUE(files[0].stream);
    std::string streamed;
    files[0].stream([&](const std::string& bytes) { streamed += bytes; });
    EXPECT_TRUE(streamed == expected);
  }
}

}  // namespace
}  // namespace tuka_tool

// The time and frequency differences measured from two recordings: the
// known truth comes back within its bound, with the signs of the fixes'
// conventions, and bad pairs are refused.
#include "recordings/difference_measurement.h"

#include <gtest/gtest.h>

#include <cmath>

#include "io/input_error.h"
#include "recordings/channelizer.h"
#include "synthetic_pair.h"

namespace tuka_tool {
namespace {

TEST(DifferenceMeasurement, RecoversAFractionalDelayAndDopplerWithinItsBound) {
  PairSetup setup;
  setup.delay_s = 123.37e-6;  // 123.37 samples
  setup.doppler_hz = 41.3;
  const SignalPair pair = MakeSignalPair(setup);
  DifferenceRequest request{"a", "b", 300e-6, 100.0, 2};
  const DifferenceMeasurement m = MeasureDifference(pair.first, pair.second, request);
  EXPECT_NEAR(m.tdoa_s, setup.delay_s, 4 * m.bounds.sigma_delay_s);
  EXPECT_NEAR(m.fdoa_hz, -setup.doppler_hz, 4 * m.bounds.sigma_doppler_hz);
  EXPECT_LT(m.bounds.sigma_delay_s, 1e-8);
  EXPECT_FALSE(m.below_threshold);
  EXPECT_GT(m.peak_ratio_db, 10.0);
}

// The signs and the corrections: tau counts from the first-sample instants
// and nu from the centre frequencies, whatever the recordings' own offsets.
TEST(DifferenceMeasurement, FollowsTheConventionsOfTheFixes) {
  struct Case {
    const char* what;
    double delay_s, doppler_hz, start_offset_s, center_offset_hz;
  } cases[] = {
      {"second later", 50e-6, 0.0, 0.0, 0.0},
      {"second earlier", -70.5e-6, 0.0, 0.0, 0.0},
      {"second higher", 0.0, 30.0, 0.0, 0.0},
      {"second lower", 0.0, -55.5, 0.0, 0.0},
      {"second recording starts later", 40e-6, 12.0, 230.25e-6, 0.0},
      {"second recording starts earlier", 40e-6, 12.0, -180e-6, 0.0},
      {"second receiver tuned higher", -20e-6, -8.0, 0.0, 1500.0},
      {"both apart", 90e-6, 60.0, -120e-6, -2500.0},
  };
  for (const Case& c : cases) {
    PairSetup setup;
    setup.samples = 1 << 15;
    setup.delay_s = c.delay_s;
    setup.doppler_hz = c.doppler_hz;
    setup.start_offset_s = c.start_offset_s;
    setup.center_offset_hz = c.center_offset_hz;
    const SignalPair pair = MakeSignalPair(setup);
    const DifferenceMeasurement m =
        MeasureDifference(pair.first, pair.second, {"a", "b", 150e-6, 100.0, 2});
    EXPECT_NEAR(m.tdoa_s, c.delay_s, 5 * m.bounds.sigma_delay_s) << c.what;
    EXPECT_NEAR(m.fdoa_hz, -c.doppler_hz, 5 * m.bounds.sigma_doppler_hz) << c.what;
    // The instants hold about 10 ps (a split Julian day).
    EXPECT_NEAR(m.time_offset_s, c.start_offset_s, 2e-11) << c.what;
    EXPECT_EQ(m.frequency_offset_hz, c.center_offset_hz) << c.what;
  }
}

// Pairs that cannot be measured say so, naming both recordings, and give no
// number.
TEST(DifferenceMeasurement, RefusesPairsItCannotMeasure) {
  PairSetup setup;
  setup.samples = 1 << 14;
  SignalPair other_rate = MakeSignalPair(setup);
  other_rate.second.sample_rate_hz = 2e6;
  setup.cn0_db_hz = 20;  // -40 dB per sample: nothing to find
  const SignalPair noise = MakeSignalPair(setup);
  setup.cn0_db_hz = 80;
  const SignalPair fine = MakeSignalPair(setup);
  struct Case {
    const SignalPair* pair;
    double max_delay_s;
    const char* message;
  } cases[] = {
      {&other_rate, 100e-6, "a.sigmf-meta and b.sigmf-meta: sample rates differ"},
      {&noise, 100e-6, "a.sigmf-meta and b.sigmf-meta: no peak above the noise"},
      {&fine, 5e-3, "a.sigmf-meta and b.sigmf-meta: the recordings do not overlap enough"},
  };
  for (const Case& c : cases) {
    try {
      MeasureDifference(c.pair->first, c.pair->second,
                        {"a.sigmf-meta", "b.sigmf-meta", c.max_delay_s, 100.0, 2});
      ADD_FAILURE() << "no error: " << c.message;
    } catch (const InputError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// One wide recording pair holds the emitter's and the reference station's
// carriers: each comes out on its own through the channelizer.
TEST(DifferenceMeasurement, MeasuresEachCarrierOfAWideRecording) {
  const double rate = 4e6;
  const std::size_t n = 1 << 17;
  struct Carrier {
    double hz, delay_s, doppler_hz;
    std::uint64_t seed;
  } carriers[] = {{-1.1e6, 35.5e-6, 20.0, 3}, {0.9e6, -61.25e-6, -45.0, 4}};
  IqSignal first, second;
  for (IqSignal* r : {&first, &second}) {
    r->sample_rate_hz = rate;
    r->center_frequency_known = true;
    r->samples.assign(n, {});
  }
  for (const Carrier& c : carriers) {
    SyntheticCarrier carrier;
    carrier.symbol_rate_hz = 250e3;
    carrier.symbol_seed = c.seed;
    carrier.cn0_hz = 1e7;  // 70 dB-Hz
    AddCarrier(first.samples, rate, 0.0, 0.0, carrier, {c.hz, 0.0, 0.0, 0.1});
    AddCarrier(second.samples, rate, 0.0, 0.0, carrier, {c.hz, c.delay_s, c.doppler_hz, 2.0});
  }
  AddWhiteNoise(first.samples, rate, 1.0, 11);
  AddWhiteNoise(second.samples, rate, 1.0, 12);
  for (const Carrier& c : carriers) {
    const ChannelRequest channel{c.hz, 400e3};
    const IqSignal a = ExtractChannel(first, channel, 2);
    const IqSignal b = ExtractChannel(second, channel, 2);
    EXPECT_EQ(a.sample_rate_hz, 500e3);
    EXPECT_EQ(a.center_frequency_hz, c.hz);
    const DifferenceMeasurement m = MeasureDifference(a, b, {"a", "b", 100e-6, 100.0, 2});
    EXPECT_NEAR(m.tdoa_s, c.delay_s, 5 * m.bounds.sigma_delay_s) << c.hz;
    EXPECT_NEAR(m.fdoa_hz, -c.doppler_hz, 5 * m.bounds.sigma_doppler_hz) << c.hz;
    EXPECT_LT(m.bounds.sigma_delay_s, 20e-9);
  }
}

}  // namespace
}  // namespace tuka_tool

namespace tuka_tool {
namespace {

// A delay that the signal cannot place is not given, with the reason: a
// tone (its correlation is flat in delay), a signal repeating within the
// range (near-equal peaks), a delay beyond the range (a peak at its edge).
// The Doppler of each is still measured, within the range.
TEST(DifferenceMeasurement, SaysWhyADelayIsNotResolved) {
  struct Case {
    const char* what;
    bool tone;
    double period_s;  // the signal repeats with this period (0: never)
    double symbol_rate_hz, delay_s, max_delay_s;
    const char* reason;
  } cases[] = {
      {"a tone", true, 0.0, 0.0, 40e-6, 1e-3, "a tone or a band too narrow"},
      {"a periodic signal", false, 200e-6, 5e5, 40e-6, 1e-3, "near-equal peaks"},
      {"a delay beyond the range", false, 0.0, 2e4, 115e-6, 100e-6, "edge of the range"},
  };
  for (const Case& c : cases) {
    PairSetup setup;
    setup.samples = 1 << 15;
    setup.qpsk = !c.tone;
    setup.symbol_rate_hz = c.symbol_rate_hz;
    setup.carrier_hz = c.tone ? 1.5e5 : 0.0;
    setup.delay_s = c.delay_s;
    setup.doppler_hz = 21.0;
    SignalPair pair = MakeSignalPair(setup);
    if (c.period_s > 0) {
      // The first period of each recording's signal, repeated.
      const auto period = static_cast<std::size_t>(c.period_s * setup.rate_hz);
      for (IqSignal* r : {&pair.first, &pair.second})
        for (std::size_t i = period; i < r->samples.size(); ++i)
          r->samples[i] = r->samples[i % period];
    }
    const DifferenceMeasurement m =
        MeasureDifference(pair.first, pair.second, {"a", "b", c.max_delay_s, 100.0, 2});
    EXPECT_NE(m.tdoa_unresolved.find(c.reason), std::string::npos)
        << c.what << ": " << m.tdoa_unresolved;
    EXPECT_LE(std::abs(m.fdoa_hz), 100.0 + 1e-9) << c.what;
  }
}

// A Doppler rate smears the search's peak (the search holds no rate) over
// |rate| T^2 of its resolutions; near the threshold that leaves its flanks
// and the noise near-equal to it. Each seed's delay is then either right
// (within 5 sigma) or not given, the reason naming the drift and the
// duration that would not smear (2 / sqrt|rate|); some seeds are not given.
TEST(DifferenceMeasurement, SaysWhenADriftSmearsTheSearch) {
  int unresolved = 0;
  for (std::uint64_t seed = 1; seed <= 8; ++seed) {
    PairSetup setup;
    setup.rate_hz = 1.6e6;
    setup.samples = 1 << 17;  // 82 ms: 5 kHz/s sweeps 34 resolutions
    setup.symbol_rate_hz = 1.7e4;
    setup.rolloff = 0.48;
    setup.bpsk = true;
    setup.carrier_hz = -1.44e5;
    setup.doppler_rate_hz_s = -5000;
    setup.cn0_db_hz = 56.5;
    setup.delay_s = 1.2e-3;
    setup.doppler_hz = -446;
    setup.seed = seed;
    const SignalPair pair = MakeSignalPair(setup);
    DifferenceRequest request{"a", "b", 4.2e-3, 880.0, 2};
    request.max_doppler_rate_hz_s = 1e4;
    const DifferenceMeasurement m = MeasureDifference(pair.first, pair.second, request);
    if (m.tdoa_unresolved.empty()) {
      EXPECT_LT(std::abs(m.tdoa_s - setup.delay_s), 5 * m.bounds.sigma_delay_s) << seed;
      continue;
    }
    ++unresolved;
    EXPECT_NE(m.tdoa_unresolved.find("drifts by +5e+03 Hz/s, which smears the search's peak"),
              std::string::npos)
        << seed << ": " << m.tdoa_unresolved;
    EXPECT_NE(m.tdoa_unresolved.find("--duration under 0.028 s"), std::string::npos)
        << seed << ": " << m.tdoa_unresolved;
  }
  EXPECT_GT(unresolved, 0);
}

}  // namespace
}  // namespace tuka_tool

namespace tuka_tool {
namespace {

// The coarse search in blocks of lags that fit a memory budget finds the
// same surface as in one block.
TEST(CafSearch, TheSameSurfaceWhateverTheMemoryBudget) {
  PairSetup setup;
  setup.samples = 1 << 14;
  setup.delay_s = 61.4e-6;
  setup.doppler_hz = -37.0;
  const SignalPair pair = MakeSignalPair(setup);
  CafSearchRequest r{pair.first.samples.data(),
                     pair.first.samples.size(),
                     pair.second.samples.data(),
                     0,
                     pair.second.samples.size(),
                     -150,
                     150,
                     200.0,
                     1e6,
                     2};
  const CafSurfaceSummary whole = SearchCrossAmbiguity(r);
  r.memory_bytes = 37 * 8 * (pair.first.samples.size() / CafSegmentLength(1e6, 200.0, 1 << 14));
  const CafSurfaceSummary blocks = SearchCrossAmbiguity(r);
  EXPECT_EQ(whole.lag_blocks, 1u);
  EXPECT_EQ(blocks.lag_blocks, 9u);  // 301 lags, 37 at a time
  EXPECT_EQ(blocks.peak_lag, 61);
  EXPECT_EQ(blocks.peak_lag, whole.peak_lag);
  EXPECT_EQ(blocks.peak_doppler_hz, whole.peak_doppler_hz);
  ASSERT_EQ(blocks.lag_profile.size(), whole.lag_profile.size());
  for (std::size_t q = 0; q < whole.lag_profile.size(); ++q)
    EXPECT_NEAR(blocks.lag_profile[q], whole.lag_profile[q], 1e-4 * whole.peak_power) << q;
  EXPECT_EQ(blocks.patch, whole.patch);
}

}  // namespace
}  // namespace tuka_tool

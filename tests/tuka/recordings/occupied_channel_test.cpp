// A pair too long to measure whole is cut to the band its signal occupies,
// found in the recordings' averaged spectra; a signal that fills the band,
// or noise alone, is left whole.
#include "recordings/occupied_channel.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "io/input_error.h"
#include "recordings/consecutive_pieces.h"
#include "recordings/difference_measurement.h"
#include "recordings/open_recording.h"
#include "recordings/read_carrier.h"
#include "recordings/sample_format.h"
#include "recordings/sigmf_writer.h"
#include "synthetic_pair.h"

namespace tuka_tool {
namespace {

namespace fs = std::filesystem;

// The test's own folder, removed when it ends.
struct ScratchFolder {
  fs::path dir = fs::temp_directory_path() / ("tuka_occupied_" + std::to_string(::getpid()));
  ScratchFolder() { fs::create_directories(dir); }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
};

fs::path Scratch(const std::string& name) {
  static const ScratchFolder folder;
  return folder.dir / name;
}

std::string Write(const IqSignal& s, const std::string& name) {
  SigmfDescription d;
  d.sample_rate_hz = s.sample_rate_hz;
  d.center_frequency_hz = s.center_frequency_hz;
  d.first_sample_time = s.first_sample_time;
  const std::string base = Scratch(name).string();
  std::ofstream(base + ".sigmf-meta", std::ios::binary) << SigmfMetaText(d);
  std::ofstream(base + ".sigmf-data", std::ios::binary) << Cf32LeBytes(s.samples);
  return base;
}

// The search of these tests: a millisecond either way, on two threads.
DifferenceRequest SmallSearch() {
  DifferenceRequest request;
  request.threads = 2;
  request.max_delay_s = 1e-3;
  return request;
}

// Errors over their stated sigmas, gathered over a Monte Carlo's trials.
struct ErrorsOverSigmas {
  double tdoa2 = 0, fdoa2 = 0;
  int trials = 0;

  // One trial of seed index k: each error within 5 sigma.
  void Add(const DifferenceMeasurement& m, const PairSetup& truth, int k) {
    const double tdoa = (m.tdoa_s - truth.delay_s) / m.bounds.sigma_delay_s;
    const double fdoa = (m.fdoa_hz + truth.doppler_hz) / m.bounds.sigma_doppler_hz;
    EXPECT_LT(std::abs(tdoa), 5.0) << k;
    EXPECT_LT(std::abs(fdoa), 5.0) << k;
    tdoa2 += tdoa * tdoa;
    fdoa2 += fdoa * fdoa;
    ++trials;
  }
  void ExpectRmsWithin(double limit) const {
    EXPECT_LE(std::sqrt(tdoa2 / trials), limit);
    EXPECT_LE(std::sqrt(fdoa2 / trials), limit);
  }
};

PairSetup Narrow(double carrier_hz, double center_offset_hz) {
  PairSetup p;
  p.samples = 1 << 18;
  p.symbol_rate_hz = 2e4;
  p.carrier_hz = carrier_hz;
  p.center_offset_hz = center_offset_hz;
  p.cn0_db_hz = 70.0;
  p.delay_s = 3.2e-4;
  p.doppler_hz = 150.0;
  return p;
}

std::optional<ChannelRequest> ChannelOf(const PairSetup& setup) {
  const SignalPair pair = MakeSignalPair(setup);
  const Recording a = OpenRecording(Write(pair.first, "a"), std::nullopt);
  const Recording b = OpenRecording(Write(pair.second, "b"), std::nullopt);
  return OccupiedChannel(a, {}, b, {}, {1000.0, 2, {}});
}

TEST(OccupiedChannel, HoldsANarrowCarrierWhereverItLiesAndDecimates) {
  // A 20 kBd QPSK (rolloff 0.35: +-13.5 kHz) at 1 MS/s, off 0 Hz, with the
  // second recording tuned apart: on the common (tuned) scale the channel
  // holds the carrier with its Doppler, and decimates by 4 or more.
  for (const auto& [carrier_hz, offset_hz] :
       {std::pair{1.5e5, 0.0}, std::pair{-3.0e5, 5e4}, std::pair{2.0e4, -1e5}}) {
    const std::optional<ChannelRequest> c = ChannelOf(Narrow(carrier_hz, offset_hz));
    ASSERT_TRUE(c) << carrier_hz;
    EXPECT_LE(c->center_hz - c->bandwidth_hz / 2, carrier_hz - 13.5e3) << carrier_hz;
    EXPECT_GE(c->center_hz + c->bandwidth_hz / 2, carrier_hz + 13.5e3 + 150.0) << carrier_hz;
    EXPECT_LE(c->bandwidth_hz, 1e6 / (1.25 * 4)) << carrier_hz;
  }
}

TEST(OccupiedChannel, LeavesNoiseAloneAndASignalFillingTheBandWhole) {
  PairSetup noise = Narrow(0.0, 0.0);
  noise.cn0_db_hz = -100.0;
  EXPECT_FALSE(ChannelOf(noise));
  PairSetup wide = Narrow(0.0, 0.0);
  wide.symbol_rate_hz = 7e5;  // +-473 kHz of 1 MS/s
  EXPECT_FALSE(ChannelOf(wide));
}

TEST(ReadCarrierPair, CutsOnlyAPairTooLongForTheBudget) {
  const PairSetup setup = Narrow(1.5e5, 0.0);
  const SignalPair pair = MakeSignalPair(setup);
  const std::string a = Write(pair.first, "pa"), b = Write(pair.second, "pb");
  CarrierPairRequest request;
  request.max_doppler_hz = 1000.0;
  request.budget_bytes = MeasurementHeldBytes(setup.samples, setup.samples);
  // Within the budget: read whole, as ReadCarrier reads them.
  const CarrierPair whole = ReadCarrierPair(a, b, request);
  EXPECT_FALSE(whole.found_channel);
  double tuned = 0;
  EXPECT_EQ(whole.first.samples, ReadCarrier(a, {}, tuned).samples);
  // Past it: both cut, at the channel's rate.
  request.budget_bytes /= 2;
  const CarrierPair cut = ReadCarrierPair(a, b, request);
  ASSERT_TRUE(cut.found_channel);
  EXPECT_LT(cut.first.sample_rate_hz, 1e6 / 4);
  EXPECT_EQ(cut.first.samples.size(), cut.second.samples.size());
}

TEST(ReadCarrierPair, TheSigmasOfACutPairHold) {
  // Monte Carlo over 40 seeds, the carrier off 0 Hz and the second tuned
  // apart in turn (a filter's delay or a wrong frequency scale would show
  // as a bias): the rms of error / sigma within 1.25, every error within 5
  // sigma. For sigmas that hold, the rms over 40 trials spreads by about
  // sqrt(1 / 80) = 0.11 about 1, so 1.25 is 2.2 of its deviations above.
  const int trials = 40;
  ErrorsOverSigmas errors;
  for (int k = 0; k < trials; ++k) {
    PairSetup setup = Narrow(k % 2 ? -2.2e5 : 1.5e5, k % 2 ? 5e4 : 0.0);
    setup.seed = 100 + static_cast<std::uint64_t>(k);
    setup.cn0_db_hz = 60.0;  // 16 dB in the band
    const SignalPair pair = MakeSignalPair(setup);
    CarrierPairRequest request;
    request.max_doppler_hz = 1000.0;
    const CarrierPair cut =
        ReadCarrierPair(Write(pair.first, "ma"), Write(pair.second, "mb"), request);
    ASSERT_TRUE(cut.found_channel);
    const DifferenceRequest measure = SmallSearch();
    const DifferenceMeasurement m = MeasureDifference(cut.first, cut.second, measure);
    errors.Add(m, setup, k);
  }
  errors.ExpectRmsWithin(1.25);
}

TEST(ReadCarrierPair, CutsNoBandFromAPairWithOneTuningOnly) {
  // Raw files, one given a centre frequency: no common scale to cut on.
  const SignalPair pair = MakeSignalPair(Narrow(1.5e5, 0.0));
  const std::string a = Scratch("raw_a.cf32").string(), b = Scratch("raw_b.cf32").string();
  std::ofstream(a, std::ios::binary) << Cf32LeBytes(pair.first.samples);
  std::ofstream(b, std::ios::binary) << Cf32LeBytes(pair.second.samples);
  CarrierPairRequest request;
  request.first.raw = RawRecordingOptions{"cf32_le", 1e6, 0.0, std::nullopt};
  request.second.raw = RawRecordingOptions{"cf32_le", 1e6, std::nullopt, std::nullopt};
  request.max_doppler_hz = 1000.0;
  request.budget_bytes = MeasurementHeldBytes(1 << 17, 1 << 17);
  const CarrierPair p = ReadCarrierPair(a, b, request);
  EXPECT_FALSE(p.found_channel);
  // Too long for the budget: its leading piece, at the recordings' rate.
  EXPECT_TRUE(p.leading_piece);
  EXPECT_EQ(p.first.sample_rate_hz, 1e6);
}

PairSetup Wide(std::size_t samples) {
  PairSetup p = Narrow(0.0, 0.0);
  p.samples = samples;
  // +-473 kHz of 1 MS/s, flat over +-428 kHz: its spectrum's floor is the
  // signal's, no band to cut to.
  p.symbol_rate_hz = 9e5;
  p.rolloff = 0.05;
  p.cn0_db_hz = 57.0;  // -2.5 dB in the band
  return p;
}

TEST(ReadCarrierPair, ReadsALeadingPieceOfABandFillingPairTooLongForTheBudget) {
  const SignalPair pair = MakeSignalPair(Wide(1 << 18));
  const std::string a = Write(pair.first, "wa"), b = Write(pair.second, "wb");
  CarrierPairRequest request;
  request.max_doppler_hz = 1000.0;
  request.budget_bytes = MeasurementHeldBytes(1 << 16, 1 << 16);
  const CarrierPair piece = ReadCarrierPair(a, b, request);
  EXPECT_FALSE(piece.found_channel);
  ASSERT_TRUE(piece.leading_piece);
  EXPECT_NEAR(piece.leading_piece->used_s, 0.065536, 1.5e-6);
  EXPECT_DOUBLE_EQ(piece.leading_piece->span_s, 0.262144);
  ASSERT_EQ(piece.first.samples.size(), piece.second.samples.size());
  ASSERT_NEAR(static_cast<double>(piece.first.samples.size()), 65536.0, 1.0);
  // The pieces are the spans' first samples, with their instants.
  double tuned = 0;
  const IqSignal whole = ReadCarrier(b, {}, tuned);
  EXPECT_TRUE(
      std::equal(piece.second.samples.begin(), piece.second.samples.end(), whole.samples.begin()));
  ASSERT_TRUE(piece.second.first_sample_time && whole.first_sample_time);
  EXPECT_EQ(SecondsBetween(*piece.second.first_sample_time, *whole.first_sample_time), 0.0);
  // Within the budget: whole, no piece.
  request.budget_bytes = MeasurementHeldBytes(1 << 18, 1 << 18);
  EXPECT_FALSE(ReadCarrierPair(a, b, request).leading_piece);
  // A budget that holds almost nothing is refused, naming what to give.
  request.budget_bytes = 1000;
  try {
    ReadCarrierPair(a, b, request);
    ADD_FAILURE() << "not refused";
  } catch (const InputError& e) {
    EXPECT_NE(std::string(e.what()).find("--max-memory"), std::string::npos) << e.what();
  }
}

TEST(ReadCarrierPair, TheSigmasOfALeadingPieceHoldAndGrowAsItShortens) {
  // Monte Carlo over 40 seeds of a band-filling pair measured on its first
  // quarter: the rms of error / sigma within 1.25 (for sigmas that hold it
  // spreads by about sqrt(1 / 80) = 0.11 about 1, so 1.25 is 2.2 of its
  // deviations above) and every error within 5 sigma. Against the whole
  // pair measured in memory, the Doppler's sigma is the bound's over a
  // quarter of the time, 4^1.5 = 8 times the whole's: the median ratio
  // within 15 % (the sigmas' own estimates spread by a few per cent). The
  // delay's ratio is not checked: on a band-filling pair it follows the band
  // the refinement keeps, which varies from seed to seed.
  const int trials = 40;
  ErrorsOverSigmas errors;
  std::vector<double> doppler_ratios;
  for (int k = 0; k < trials; ++k) {
    PairSetup setup = Wide(1 << 17);
    setup.seed = 300 + static_cast<std::uint64_t>(k);
    const SignalPair pair = MakeSignalPair(setup);
    CarrierPairRequest request;
    request.max_doppler_hz = 1000.0;
    request.budget_bytes = MeasurementHeldBytes(1 << 15, 1 << 15);
    const CarrierPair piece =
        ReadCarrierPair(Write(pair.first, "ma"), Write(pair.second, "mb"), request);
    ASSERT_TRUE(piece.leading_piece) << k;
    const DifferenceRequest measure = SmallSearch();
    const DifferenceMeasurement m = MeasureDifference(piece.first, piece.second, measure);
    errors.Add(m, setup, k);
    if (k % 4 == 0) {
      const DifferenceMeasurement whole = MeasureDifference(pair.first, pair.second, measure);
      doppler_ratios.push_back(m.bounds.sigma_doppler_hz / whole.bounds.sigma_doppler_hz);
    }
  }
  errors.ExpectRmsWithin(1.25);
  std::nth_element(doppler_ratios.begin(), doppler_ratios.begin() + 5, doppler_ratios.end());
  EXPECT_NEAR(doppler_ratios[5], 8.0, 1.2);
}

TEST(ConsecutivePieces, TheCombinedSigmasHoldAndShrinkAsTheSquareRootOfThePieces) {
  // Monte Carlo over 24 seeds of a band-filling pair four times as long as
  // the budget holds: the first quarter searched, the three others refined
  // about it, all four combined. The rms of error / sigma within 1.25 (for
  // sigmas that hold it spreads by about sqrt(1 / 48) = 0.14 about 1, so
  // 1.25 is 1.8 of its deviations above) and every error within 5 sigma.
  // Four pieces of like sigmas give half the first piece's sigma, for the
  // delay and (their Dopplers averaged) the fdoa: the median ratio within
  // 15 % (the pieces' own sigmas spread by several per cent; the chi-square
  // test grows one seed in a thousand).
  const int trials = 24;
  ErrorsOverSigmas errors;
  std::vector<double> delay_ratios, doppler_ratios;
  for (int k = 0; k < trials; ++k) {
    PairSetup setup = Wide(1 << 17);
    setup.seed = 500 + static_cast<std::uint64_t>(k);
    setup.cn0_db_hz = 63.0;  // +3.5 dB in the band: each piece well above the threshold
    const SignalPair pair = MakeSignalPair(setup);
    const std::string a = Write(pair.first, "pa"), b = Write(pair.second, "pb");
    CarrierPairRequest read;
    read.max_doppler_hz = 1000.0;
    read.budget_bytes = MeasurementHeldBytes(1 << 15, 1 << 15);
    const CarrierPair piece = ReadCarrierPair(a, b, read);
    ASSERT_TRUE(piece.leading_piece) << k;
    const DifferenceRequest measure = SmallSearch();
    const DifferenceMeasurement one = MeasureDifference(piece.first, piece.second, measure);
    const PiecesResult all =
        MeasureConsecutivePieces(a, b, read, *piece.leading_piece, measure, one);
    ASSERT_EQ(all.pieces, 4u) << k << all.stopped;
    const DifferenceMeasurement& m = all.combined;
    errors.Add(m, setup, k);
    delay_ratios.push_back(m.bounds.sigma_delay_s / one.bounds.sigma_delay_s);
    doppler_ratios.push_back(m.bounds.sigma_doppler_hz / one.bounds.sigma_doppler_hz);
  }
  errors.ExpectRmsWithin(1.25);
  for (std::vector<double>* ratios : {&delay_ratios, &doppler_ratios}) {
    std::nth_element(ratios->begin(), ratios->begin() + trials / 2, ratios->end());
    EXPECT_NEAR((*ratios)[trials / 2], 0.5, 0.075);
  }
}

TEST(ConsecutivePieces, PiecesThatScatterMoreThanTheirSigmasGrowTheCombinedSigma) {
  struct Case {
    std::vector<double> tdoa_ns;
    double sigma_ns;  // expected of the combination
  };
  // Four pieces of sigma 1 ns: within their sigmas, 1 / sqrt(4); scattered
  // (chi-square 200 over 3 degrees of freedom, past its 0.1 % point 16.3),
  // grown by sqrt(200 / 3).
  const std::vector<Case> cases = {{{0.0, 0.1, -0.1, 0.0}, 0.5},
                                   {{0.0, 10.0, -10.0, 0.0}, 0.5 * std::sqrt(200.0 / 3.0)}};
  for (const Case& c : cases) {
    std::vector<DifferenceMeasurement> pieces(c.tdoa_ns.size());
    for (std::size_t k = 0; k < pieces.size(); ++k) {
      pieces[k].tdoa_s = 1e-3 + 1e-9 * c.tdoa_ns[k];
      pieces[k].bounds.sigma_delay_s = pieces[k].bound_sigma_delay_s = 1e-9;
      pieces[k].fdoa_hz = -80.0;
      pieces[k].bounds.sigma_doppler_hz = pieces[k].bound_sigma_doppler_hz = 1e-3;
      pieces[k].fdoa_instant_s = 0.5;
    }
    const DifferenceMeasurement m = CombinePieces(pieces, 1.0);
    EXPECT_NEAR(m.tdoa_s, 1e-3, 1e-15);
    EXPECT_NEAR(m.bounds.sigma_delay_s, 1e-9 * c.sigma_ns, 1e-15);
    EXPECT_NEAR(m.bound_sigma_delay_s, 0.5e-9, 1e-15);
    EXPECT_NEAR(m.bounds.sigma_doppler_hz, 0.5e-3, 1e-12);
    EXPECT_NEAR(m.fdoa_instant_s, 2.0, 1e-12);  // the middle of the four pieces
  }
}

}  // namespace
}  // namespace tuka_tool

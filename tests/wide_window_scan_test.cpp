// The fast scan over windows far wider than the exports lay (up to all 360
// degrees of longitude, up to a pole, across +-180) gives ScanLine's samples
// bit for bit, when its grid storage is large enough to hold them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "bit_pattern.h"
#include "calibrated_doppler_residual.h"
#include "closest_pair_search.h"
#include "fast_scan_line.h"
#include "fix_scenarios.h"
#include "line_scan_settings.h"
#include "near_line_scan.h"
#include "scan_line.h"
#include "single_star_doppler_residual.h"
#include "time_difference_residual.h"
#include "trace_line.h"

namespace {

using WideGrid = tuka::WideLongitudeGrid;

template <class Residual>
void ExpectFastEqualsPlain(const Residual& residual, const SearchBox& window,
                           const tuka::LineScanSettings& settings, std::size_t leastSamples) {
  const auto grid = std::make_unique<WideGrid>();
  const tuka::PointList fast =
      tuka::FastScanLineOnGrid(residual, window, settings.latStep, settings.lonStep, *grid);
  const tuka::PointList plain =
      tuka::ScanLine(residual, window, settings.latStep, settings.lonStep);
  // The fast path ran: its grid spans the window.
  EXPECT_GE(grid->intervals * settings.lonStep, window.lonMax - window.lonMin);
  EXPECT_GE(fast.size(), leastSamples);
  ASSERT_EQ(fast.size(), plain.size());
  for (std::size_t k = 0; k < fast.size(); ++k) {
    ASSERT_EQ(Bits(fast[k].lat), Bits(plain[k].lat)) << "sample " << k;
    ASSERT_EQ(Bits(fast[k].lon1), Bits(plain[k].lon1)) << "sample " << k;
    ASSERT_EQ(Bits(fast[k].lon2), Bits(plain[k].lon2)) << "sample " << k;
  }
}

// The scan shared by the traces of one set of satellites in one window gives
// each trace the plain samples, whatever its measurements: the shared line
// itself, lines moved a little either way (as the trials of a Monte Carlo run
// move them) and far, a line the window does not cross, and a NaN.
template <class Residual>
void ExpectSharedEqualsPlain(const Residual& residual, const SearchBox& window,
                             const tuka::LineScanSettings& settings, double unit) {
  const auto shared =
      tuka::ShareLineScan<Residual, WideGrid>(residual, window, settings.latStep, settings.lonStep);
  ASSERT_NE(shared, nullptr);
  const auto midpoints = std::make_unique<tuka::TrigTable>();
  for (const double shift : {0.0, 1e-9, -3.0, 40.0, -700.0, 1e9, std::nan("")}) {
    Residual moved = residual;
    moved.measured = residual.measured + shift * unit;
    ASSERT_TRUE(tuka::SharedScanFits(*shared, tuka::GridRowResidualOf(moved), window,
                                     settings.latStep, settings.lonStep));
    const tuka::PointList fast = tuka::FastScanLineShared(moved, *shared, *midpoints);
    const tuka::PointList plain = tuka::ScanLine(moved, window, settings.latStep, settings.lonStep);
    ASSERT_EQ(fast.size(), plain.size()) << "shift " << shift;
    for (std::size_t k = 0; k < fast.size(); ++k) {
      ASSERT_EQ(Bits(fast[k].lat), Bits(plain[k].lat)) << "shift " << shift << " sample " << k;
      ASSERT_EQ(Bits(fast[k].lon1), Bits(plain[k].lon1)) << "shift " << shift << " sample " << k;
      ASSERT_EQ(Bits(fast[k].lon2), Bits(plain[k].lon2)) << "shift " << shift << " sample " << k;
    }
  }
  // Laid for other satellites, another window or other steps, it does not fit.
  Residual other = residual;
  other.sat2.x = std::nextafter(other.sat2.x, 0.0);
  EXPECT_FALSE(tuka::SharedScanFits(*shared, tuka::GridRowResidualOf(other), window,
                                    settings.latStep, settings.lonStep));
  SearchBox wider = window;
  wider.lonMax = wider.lonMax + settings.lonStep;
  EXPECT_FALSE(tuka::SharedScanFits(*shared, tuka::GridRowResidualOf(residual), wider,
                                    settings.latStep, settings.lonStep));
  EXPECT_FALSE(tuka::SharedScanFits(*shared, tuka::GridRowResidualOf(residual), window,
                                    settings.latStep * 2.0, settings.lonStep));
}

struct TwoStarCase {
  std::string name;
  double lon1, lon2;     // sub-satellite longitudes of the geostationary pair
  GeoPoint emitter;      // whose exact measurements the lines pass through
  SearchBox timeWindow;  // latMin, latMax, lonMin, lonMax
  SearchBox frequencyWindow;
  std::size_t leastTimeSamples;
};

void PrintTo(const TwoStarCase& c, std::ostream* os) { *os << c.name; }

TwoStarScenario PairOver(double lon1, double lon2) {
  TwoStarScenario s = GeostationaryPair();
  s.sat1 = SatelliteAbove(lon1, 0.04, kGeostationaryHeight, 1.2, -0.8, 3.0);
  s.sat2 = SatelliteAbove(lon2, -0.03, kGeostationaryHeight, -0.9, 1.1, -2.5);
  s.station = GeoPoint{(lon1 + lon2) * 0.5 + 4.0, 30.6, 500.0};
  return s;
}

// The two lines' residuals of the case's pair and emitter.
struct PairResiduals {
  tuka::TimeDifferenceResidual time;
  tuka::CalibratedDopplerResidual frequency;
};
PairResiduals ResidualsOf(const TwoStarCase& c) {
  const TwoStarScenario s = PairOver(c.lon1, c.lon2);
  const TwoStarMeasurements m = MeasureTwoStar(s, c.emitter);
  const tuka::EcefPoint reference = tuka::GeodeticToEcef(s.station);
  return {tuka::MakeTimeDifferenceResidual(s.sat1, s.sat2, reference, m.tdoaTarget, s.tdoaRef),
          tuka::MakeCalibratedDopplerResidual(s.sat1, s.sat2, reference, m.fdoaTarget, s.fdoaRef,
                                              s.freqTarget, s.freqRef)};
}

class WideWindowTwoStar : public ::testing::TestWithParam<TwoStarCase> {};

TEST_P(WideWindowTwoStar, FastScanGivesThePlainSamples) {
  const TwoStarCase& c = GetParam();
  const PairResiduals r = ResidualsOf(c);
  ExpectFastEqualsPlain(r.time, c.timeWindow, tuka::TIME_DIFFERENCE_SCAN, c.leastTimeSamples);
  ExpectFastEqualsPlain(r.frequency, c.frequencyWindow, tuka::FREQUENCY_DIFFERENCE_SCAN, 1);
}

TEST_P(WideWindowTwoStar, SharedScanGivesThePlainSamplesForOtherMeasurements) {
  const TwoStarCase& c = GetParam();
  const PairResiduals r = ResidualsOf(c);
  // Shifts in metres and in hertz.
  ExpectSharedEqualsPlain(r.time, c.timeWindow, tuka::TIME_DIFFERENCE_SCAN, 1.0);
  ExpectSharedEqualsPlain(r.frequency, c.frequencyWindow, tuka::FREQUENCY_DIFFERENCE_SCAN, 1e-3);
}

bool SameSample(const LinePoint& a, const LinePoint& b) {
  return Bits(a.lat) == Bits(b.lat) && Bits(a.lon1) == Bits(b.lon1) && Bits(a.lon2) == Bits(b.lon2);
}

// The least PairDistance of any of the longitude pairings of a and b.
double LeastPairDistance(const LinePoint& a, const LinePoint& b) {
  double least = INFINITY;
  for (const double lonA : {a.lon1, a.lon2}) {
    for (const double lonB : {b.lon1, b.lon2}) {
      if (lonA != tuka::NO_CROSSING && lonB != tuka::NO_CROSSING) {
        least = std::fmin(least, tuka::PairDistance(a.lat, lonA, b.lat, lonB));
      }
    }
  }
  return least;
}

// The time-difference line traced only near the frequency-difference line
// keeps the whole line's samples, bit for bit, at every latitude that comes
// within the reach of the other line, and only those it leaves out lie
// farther from every sample of it; for the case's own measurements (the
// lines cross at the emitter) and for lines moved either way.
TEST_P(WideWindowTwoStar, ScanNearAnotherLineKeepsEverySampleWithinReach) {
  const TwoStarCase& c = GetParam();
  const PairResiduals r = ResidualsOf(c);
  const tuka::LineScanSettings& settings = tuka::TIME_DIFFERENCE_SCAN;
  const auto shared = tuka::ShareLineScan<tuka::TimeDifferenceResidual, WideGrid>(
      r.time, c.timeWindow, settings.latStep, settings.lonStep);
  ASSERT_NE(shared, nullptr);
  const auto midpoints = std::make_unique<tuka::TrigTable>();
  constexpr double REACH = 1.25;  // degrees
  // Shifts in metres of range difference and in hertz.
  for (const double timeShift : {0.0, 2.0, -300.0, 40000.0}) {
    for (const double frequencyShift : {0.0, -0.4}) {
      tuka::TimeDifferenceResidual time = r.time;
      time.measured = r.time.measured + timeShift;
      tuka::CalibratedDopplerResidual frequency = r.frequency;
      frequency.measured = r.frequency.measured + frequencyShift * 1e-3;
      const tuka::PointList other =
          tuka::ScanLine(frequency, c.frequencyWindow, tuka::FREQUENCY_DIFFERENCE_SCAN.latStep,
                         tuka::FREQUENCY_DIFFERENCE_SCAN.lonStep);
      const tuka::PointList near = tuka::ScanRowsNearLine(
          time, *shared, other.data(), static_cast<std::int32_t>(other.size()), REACH, *midpoints);
      const tuka::PointList whole =
          tuka::ScanLine(time, c.timeWindow, settings.latStep, settings.lonStep);
      std::size_t kept = 0;
      for (const LinePoint& sample : whole) {
        if (kept < near.size() && SameSample(near[kept], sample)) {
          ++kept;
          continue;
        }
        for (const LinePoint& b : other) {
          ASSERT_GE(LeastPairDistance(sample, b), REACH)
              << "shifts " << timeShift << ", " << frequencyShift << ": left out lat "
              << sample.lat;
        }
      }
      EXPECT_EQ(kept, near.size()) << "shifts " << timeShift << ", " << frequencyShift;
      if (timeShift == 0.0 && frequencyShift == 0.0) {
        // Through the emitter, near it, and less than the whole line.
        EXPECT_GT(near.size(), 0u);
        EXPECT_LT(near.size(), whole.size());
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, WideWindowTwoStar,
    ::testing::Values(
        // The region a pair over 100 E sees: a time-difference line of more
        // than 1000 samples, beyond the list's initial room.
        TwoStarCase{"SeenRegion", 99.0, 101.5, GeoPoint{101.0, 45.0, 0.0},
                    SearchBox{-82.0, 82.0, 60.0, 170.0}, SearchBox{-82.3, 82.3, 18.0, 182.5}, 1001},
        // A pair straddling +-180, scanned as one range past 180.
        TwoStarCase{"AcrossTheAntimeridian", 179.0, -178.6, GeoPoint{-170.0, 40.0, 0.0},
                    SearchBox{25.0, 55.0, 100.0, 260.0}, SearchBox{-60.0, 80.0, 100.0, 260.0}, 1},
        // All longitudes up to the north pole.
        TwoStarCase{"UpToThePole", 99.0, 101.5, GeoPoint{100.0, 75.0, 0.0},
                    SearchBox{62.0, 90.0, -80.0, 280.0}, SearchBox{0.0, 90.0, -80.0, 280.0}, 1}),
    [](const ::testing::TestParamInfo<TwoStarCase>& info) { return info.param.name; });

TEST(WideWindowSingleStar, FastScanGivesThePlainSamplesOverAllLongitudesToThePole) {
  const SingleStarScenario s = LowOrbitThreeEpochs();
  const SingleStarMeasurements m = MeasureSingleStar(s, GeoPoint{115.0, 25.0, 0.0});
  const tuka::SingleStarDopplerResidual residual{s.s0, s.s1, s.freq, m.fdoa01};
  ExpectFastEqualsPlain(residual, SearchBox{-20.0, 90.0, -65.0, 295.0},
                        tuka::FREQUENCY_DIFFERENCE_SCAN, 1);
}

}  // namespace

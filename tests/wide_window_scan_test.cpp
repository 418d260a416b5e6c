// The fast scan over windows far wider than the exports lay (up to all 360
// degrees of longitude, up to a pole, across +-180) gives ScanLine's samples
// bit for bit, when its grid storage is large enough to hold them.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "bit_pattern.h"
#include "calibrated_doppler_residual.h"
#include "fast_scan_line.h"
#include "fix_scenarios.h"
#include "line_scan_settings.h"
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

class WideWindowTwoStar : public ::testing::TestWithParam<TwoStarCase> {};

TEST_P(WideWindowTwoStar, FastScanGivesThePlainSamples) {
  const TwoStarCase& c = GetParam();
  const TwoStarScenario s = PairOver(c.lon1, c.lon2);
  const TwoStarMeasurements m = MeasureTwoStar(s, c.emitter);
  const tuka::EcefPoint reference = tuka::GeodeticToEcef(s.station);
  const tuka::TimeDifferenceResidual time =
      tuka::MakeTimeDifferenceResidual(s.sat1, s.sat2, reference, m.tdoaTarget, s.tdoaRef);
  const tuka::CalibratedDopplerResidual frequency = tuka::MakeCalibratedDopplerResidual(
      s.sat1, s.sat2, reference, m.fdoaTarget, s.fdoaRef, s.freqTarget, s.freqRef);
  ExpectFastEqualsPlain(time, c.timeWindow, tuka::TIME_DIFFERENCE_SCAN, c.leastTimeSamples);
  ExpectFastEqualsPlain(frequency, c.frequencyWindow, tuka::FREQUENCY_DIFFERENCE_SCAN, 1);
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

// The windows a scenario's geometry gives a measurement: they hold the
// modelled value of every emitter in the common view, at every height of
// the span, and are narrower than the default range.
#include "expected/difference_window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "fix/visible_region.h"
#include "forward_model.h"
#include "model/simulate.h"
#include "scenario/demo_scenarios.h"
#include "scenario/parse_scenario.h"

namespace tuka_tool {
namespace {

Scenario Demo(int index) {
  const EmbeddedScenario embedded = DemoScenarios().at(index);
  return Simulate(ParseScenario(embedded.text, embedded.stem, ScenarioUse::Simulation));
}

// Points spread evenly over the sphere and over the heights, kept where
// every satellite sees them: the region's border, where the ranges' extremes
// lie, is reached as often as its area allows.
std::vector<GeoPoint> PointsInView(const std::vector<tuka::EcefPoint>& satellites, int count,
                                   const HeightSpan& heights) {
  std::mt19937_64 draws(20261226);
  auto uniform = [&draws] { return static_cast<double>(draws() >> 11) * 0x1p-53; };
  std::vector<GeoPoint> points;
  while (static_cast<int>(points.size()) < count) {
    const GeoPoint p{360.0 * uniform() - 180.0,
                     std::asin(2.0 * uniform() - 1.0) * 180.0 / 3.14159265358979323846,
                     heights.low_m + (heights.high_m - heights.low_m) * uniform()};
    if (SeenByAll(satellites, p)) points.push_back(p);
  }
  return points;
}

bool Inside(double value, const ValueRange& r) { return r.low <= value && value <= r.high; }

constexpr double kDegree = 3.14159265358979323846 / 180.0;

// The border of what every satellite sees at `height`, where the ranges'
// extremes lie: along each of `samples` azimuths about the point below each
// satellite, the last point (by bisection of the angle from the Earth's
// centre) from which it is seen, kept when the others see it too.
std::vector<GeoPoint> CommonBorder(const std::vector<tuka::EcefPoint>& satellites, double height,
                                   int samples) {
  std::vector<GeoPoint> border;
  for (const tuka::EcefPoint& s : satellites) {
    const double lat0 = std::asin(s.z / tuka::Norm(s)), lon0 = std::atan2(s.y, s.x);
    for (int k = 0; k < samples; ++k) {
      const double azimuth = 2.0 * 3.14159265358979323846 * k / samples;
      auto along = [&](double angle) {
        const double lat = std::asin(std::sin(lat0) * std::cos(angle) +
                                     std::cos(lat0) * std::sin(angle) * std::cos(azimuth));
        const double lon = lon0 + std::atan2(std::sin(azimuth) * std::sin(angle) * std::cos(lat0),
                                             std::cos(angle) - std::sin(lat0) * std::sin(lat));
        return GeoPoint{lon / kDegree, lat / kDegree, height};
      };
      double seen = 0.0, unseen = 90.0 * kDegree;
      for (int step = 0; step < 40; ++step) {
        const double mid = 0.5 * (seen + unseen);
        (SeesAboveHorizon(s, along(mid)) ? seen : unseen) = mid;
      }
      if (SeenByAll(satellites, along(seen))) border.push_back(along(seen));
    }
  }
  return border;
}

TEST(TargetWindow, HoldsEveryEmitterInViewAndIsNarrowerThanTheDefault) {
  const Scenario s = Demo(0);
  const auto& m = std::get<TwoSatelliteMeasurements>(s.setup);
  const std::optional<DifferenceWindow> w = TargetWindow(s);
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->warnings.empty());
  for (const GeoPoint& x :
       PointsInView({tuka::PositionOf(m.sat1), tuka::PositionOf(m.sat2)}, 20000, HeightSpan{})) {
    const tuka::TwoStarDifferences d = tuka::PredictTwoStarDifferences(
        x, m.sat1, m.sat2, m.refStation, m.tdoaRef, m.fdoaRef, m.freqTarget, m.freqRef);
    ASSERT_TRUE(Inside(d.tdoaTarget_s, w->tdoa_s)) << x.lon << " " << x.lat << " " << x.height;
    ASSERT_TRUE(Inside(d.fdoaTarget_hz, w->fdoa_hz)) << x.lon << " " << x.lat << " " << x.height;
  }
  // On the border, at either height: inside, and the range no wider than
  // what its border reaches by more than the grid's widening (1.5 % of the
  // width: its slope bound times half a cell, and two cells of dilation).
  const std::vector<tuka::EcefPoint> both = {tuka::PositionOf(m.sat1), tuka::PositionOf(m.sat2)};
  ValueRange reached{HUGE_VAL, -HUGE_VAL}, reached_hz{HUGE_VAL, -HUGE_VAL};
  for (double height : {HeightSpan{}.low_m, HeightSpan{}.high_m}) {
    for (const GeoPoint& x : CommonBorder(both, height, 3600)) {
      const tuka::TwoStarDifferences d = tuka::PredictTwoStarDifferences(
          x, m.sat1, m.sat2, m.refStation, m.tdoaRef, m.fdoaRef, m.freqTarget, m.freqRef);
      ASSERT_TRUE(Inside(d.tdoaTarget_s, w->tdoa_s)) << x.lon << " " << x.lat << " " << height;
      ASSERT_TRUE(Inside(d.fdoaTarget_hz, w->fdoa_hz)) << x.lon << " " << x.lat << " " << height;
      reached = {std::min(reached.low, d.tdoaTarget_s), std::max(reached.high, d.tdoaTarget_s)};
      reached_hz = {std::min(reached_hz.low, d.fdoaTarget_hz),
                    std::max(reached_hz.high, d.fdoaTarget_hz)};
    }
  }
  const double width = w->tdoa_s.high - w->tdoa_s.low;
  EXPECT_LT(reached.low - w->tdoa_s.low, 0.015 * width);
  EXPECT_LT(w->tdoa_s.high - reached.high, 0.015 * width);
  // The default is +-40 ms x +-1 kHz; a pair 2.5 degrees apart spans a few
  // milliseconds and some tens of hertz.
  EXPECT_LT(w->tdoa_s.high - w->tdoa_s.low, 0.25 * 0.080);
  EXPECT_LT(w->fdoa_hz.high - w->fdoa_hz.low, 0.25 * 2000.0);
}

TEST(TargetWindow, GrowsWithTheEphemerisAndTheStationsSigmas) {
  Scenario s = Demo(0);
  const DifferenceWindow plain = *TargetWindow(s);
  // A station measured to 1 us and 0.5 Hz: 5 sigmas more on each side.
  s.noise = NoiseSettings{};
  s.noise->tdoaRef = 1e-6;
  s.noise->fdoaRef = 0.5;
  const DifferenceWindow measured = *TargetWindow(s);
  EXPECT_NEAR(plain.tdoa_s.low - measured.tdoa_s.low, 5e-6, 1e-9);
  EXPECT_NEAR(measured.fdoa_hz.high - plain.fdoa_hz.high, 2.5, 1e-6);
  // Ephemerides 10 km off: wider again, by what their lever arm over the
  // common view allows (some tens of microseconds, not milliseconds).
  s.noise->position = 10e3;
  const DifferenceWindow loose = *TargetWindow(s);
  EXPECT_GT(measured.tdoa_s.low - loose.tdoa_s.low, 5e-6);
  EXPECT_LT(measured.tdoa_s.low - loose.tdoa_s.low, 1e-3);
}

TEST(TargetWindow, StationFarFromItsModelIsFlaggedAndMovesTheWindow) {
  Scenario s = Demo(0);
  auto& m = std::get<TwoSatelliteMeasurements>(s.setup);
  const DifferenceWindow plain = *TargetWindow(s);
  // 30 ms: more than any downlink of a pair 2.5 degrees apart can add.
  m.tdoaRef += 0.030;
  const DifferenceWindow shifted = *TargetWindow(s);
  EXPECT_NEAR(shifted.tdoa_s.low - plain.tdoa_s.low, 0.030, 1e-12);
  ASSERT_EQ(shifted.warnings.size(), 1u);
  EXPECT_NE(shifted.warnings[0].find("more than the downlinks' path difference"),
            std::string::npos);
  // A station with no measurement gives no window.
  s.hasReferenceMeasurements = false;
  EXPECT_FALSE(TargetWindow(s));
}

TEST(EpochWindows, HoldEveryEmitterInViewOfTheThreeEpochs) {
  const Scenario s = Demo(1);
  const auto& m = std::get<OneSatelliteMeasurements>(s.setup);
  const std::optional<std::vector<ValueRange>> w = EpochWindows(s, 0.0);
  ASSERT_TRUE(w);
  for (const GeoPoint& x :
       PointsInView({tuka::PositionOf(m.s0), tuka::PositionOf(m.s1), tuka::PositionOf(m.s2)}, 20000,
                    HeightSpan{})) {
    const tuka::SingleStarDifferences d =
        tuka::PredictSingleStarDifferences(x, m.s0, m.s1, m.s2, m.freq);
    ASSERT_TRUE(Inside(d.fdoa01_hz, (*w)[0])) << x.lon << " " << x.lat << " " << x.height;
    ASSERT_TRUE(Inside(d.fdoa02_hz, (*w)[1])) << x.lon << " " << x.lat << " " << x.height;
  }
  const std::vector<tuka::EcefPoint> three = {tuka::PositionOf(m.s0), tuka::PositionOf(m.s1),
                                              tuka::PositionOf(m.s2)};
  for (double height : {HeightSpan{}.low_m, HeightSpan{}.high_m}) {
    for (const GeoPoint& x : CommonBorder(three, height, 3600)) {
      const tuka::SingleStarDifferences d =
          tuka::PredictSingleStarDifferences(x, m.s0, m.s1, m.s2, m.freq);
      ASSERT_TRUE(Inside(d.fdoa01_hz, (*w)[0])) << x.lon << " " << x.lat << " " << height;
      ASSERT_TRUE(Inside(d.fdoa02_hz, (*w)[1])) << x.lon << " " << x.lat << " " << height;
    }
  }
  EXPECT_FALSE(EpochWindows(Demo(0), 0.0));
}

}  // namespace
}  // namespace tuka_tool

// Fixes and lines in the tool's windows: the specified window through the
// windowed path gives the exports' bits; the auto window finds emitters the
// specified one cannot see.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <stdexcept>
#include <string>

#include "fix/run_fix.h"
#include "fix/trace_scenario_lines.h"
#include "fix/visible_region.h"
#include "model/geodesic_distance.h"
#include "model/simulate.h"
#include "scenario/demo_scenarios.h"
#include "scenario/parse_scenario.h"
#include "scenario/tuka_scenarios.h"

namespace tuka_tool {
namespace {

bool SameBits(const void* a, const void* b, std::size_t size) {
  return std::memcmp(a, b, size) == 0;
}

Scenario Demo(int index) {
  const EmbeddedScenario embedded = DemoScenarios().at(index);
  return Simulate(ParseScenario(embedded.text, embedded.stem, ScenarioUse::Simulation));
}

// A geostationary pair with a station, its emitter's exact measurements
// simulated.
Scenario GeostationaryPairAt(double lon1, double lon2, const GeoPoint& station,
                             const GeoPoint& emitter) {
  Scenario s;
  s.setup = TwoSatelliteMeasurements{};
  Two(s).sat1 = GeostationaryAbove(lon1, 0.04, 1.2, -0.8, 3.0);
  Two(s).sat2 = GeostationaryAbove(lon2, -0.03, -0.9, 1.1, -2.5);
  Two(s).refStation = station;
  Two(s).freqTarget = 3.9e9;
  Two(s).freqRef = 3.95e9;
  s.truth = emitter;
  return Simulate(s);
}

double NearestCandidateKm(const FixOutcome& fix, const GeoPoint& truth) {
  double best = 1e300;
  for (const GeoPoint* c : {&fix.result.fix1, &fix.result.fix2}) {
    if (IsCandidate(*c)) best = std::min(best, GeodesicDistance(*c, truth) / 1000.0);
  }
  return best;
}

class SpecifiedWindow : public ::testing::TestWithParam<int> {};

TEST_P(SpecifiedWindow, WindowedPathGivesTheExportsBits) {
  const Scenario s = Demo(GetParam());
  const WindowChoice thirty = ParseWindowChoice("30");
  for (const WindowChoice& choice : {WindowChoice{}, thirty}) {
    const ScenarioWindows windows = WindowsFor(s, choice);
    const FixOutcome exported = RunFix(s);
    const FixOutcome windowed = RunFixInWindows(s, windows);
    EXPECT_TRUE(SameBits(&exported.box, &windowed.box, sizeof(SearchBox)));
    EXPECT_TRUE(SameBits(&exported.result, &windowed.result, sizeof(FixResult)));
    const std::vector<TracedLine> lines = TraceScenarioLines(s);
    const std::vector<TracedLine> windowedLines = TraceScenarioLinesInWindows(s, windows);
    ASSERT_EQ(lines.size(), windowedLines.size());
    for (std::size_t l = 0; l < lines.size(); ++l) {
      EXPECT_TRUE(SameBits(&lines[l].box, &windowedLines[l].box, sizeof(SearchBox)));
      ASSERT_EQ(lines[l].samples.size(), windowedLines[l].samples.size());
      ASSERT_FALSE(lines[l].samples.empty());
      EXPECT_TRUE(SameBits(lines[l].samples.data(), windowedLines[l].samples.data(),
                           lines[l].samples.size() * sizeof(LinePoint)));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(DemoScenarios, SpecifiedWindow, ::testing::Values(0, 1));

struct WideCase {
  const char* name;
  double lon1, lon2;
  GeoPoint station;
  GeoPoint emitter;
  double autoWithinKm;     // auto recovers the emitter this close
  bool specifiedRecovers;  // whether the specified window does, within 1 km
};

void PrintTo(const WideCase& c, std::ostream* os) { *os << c.name; }

class AutoWindow : public ::testing::TestWithParam<WideCase> {};

TEST_P(AutoWindow, RecoversEmittersOutsideTheSpecifiedWindow) {
  const WideCase& c = GetParam();
  const Scenario s = GeostationaryPairAt(c.lon1, c.lon2, c.station, c.emitter);
  const double automatic = NearestCandidateKm(RunFixFor(s, ParseWindowChoice("auto")), c.emitter);
  const double specified = NearestCandidateKm(RunFixFor(s, WindowChoice{}), c.emitter);
  EXPECT_LT(automatic, c.autoWithinKm);
  EXPECT_EQ(specified < 1.0, c.specifiedRecovers) << specified << " km";
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, AutoWindow,
    ::testing::Values(
        // 45 N under a pair at its own longitude: 15 degrees north of the
        // specified window.
        WideCase{
            "FortyFiveNorth", 99.0, 101.5, {104.1, 30.6, 500.0}, {100.0, 45.0, 0.0}, 0.01, false},
        // Ottawa under two satellites near 50 W, as in the field's
        // literature.
        WideCase{"OttawaUnderFiftyWest",
                 -50.0,
                 -47.0,
                 {-77.0, 39.0, 100.0},
                 {-75.9, 45.35, 0.0},
                 1.0,
                 false},
        // A pair straddling 180: the specified window is centred on the
        // mean 0.2 E, on the far side of the Earth; auto is centred on 180.
        WideCase{"StraddlingTheAntimeridian",
                 179.0,
                 -178.6,
                 {175.0, -38.0, 30.0},
                 {-172.0, 25.0, 0.0},
                 1.0,
                 false},
        // Inside the specified window both find it.
        WideCase{"InsideBoth", 110.5, 113.0, {116.3, 39.9, 50.0}, {104.0, 22.0, 0.0}, 0.01, true}),
    [](const ::testing::TestParamInfo<WideCase>& info) { return std::string(info.param.name); });

TEST(VisibleRegion, GeostationaryFootprintsAndPoles) {
  const Scenario pair = GeostationaryPairAt(99.0, 101.5, {104.1, 30.6, 500.0}, {0, 0, 0});
  const SearchBox box = *VisibleRegionBox(ObservingPositions(pair));
  // A geostationary footprint reaches acos(a / 42164 km) = 81.3 degrees from
  // the sub-satellite point; the box adds a degree.
  EXPECT_NEAR(box.latMax, 82.3, 0.2);
  EXPECT_NEAR(box.latMin, -82.3, 0.2);
  EXPECT_NEAR(box.lonMin, 101.5 - 82.3, 0.3);
  EXPECT_NEAR(box.lonMax, 99.0 + 82.3, 0.3);
  // A satellite far above the north pole sees the pole: all longitudes.
  const std::vector<tuka::EcefPoint> polar = {{1.0e6, 0.0, 4.0e7}};
  const SearchBox cap = *VisibleRegionBox(polar);
  EXPECT_EQ(cap.latMax, 90.0);
  EXPECT_DOUBLE_EQ(cap.lonMax - cap.lonMin, 360.0);
  // Opposite sides of the Earth share nothing.
  const std::vector<tuka::EcefPoint> apart = {{4.2e7, 0.0, 0.0}, {-4.2e7, 0.0, 0.0}};
  EXPECT_FALSE(VisibleRegionBox(apart).has_value());
  EXPECT_TRUE(SeesAboveHorizon({4.2e7, 0.0, 0.0}, {0.0, 80.0, 0.0}));
  EXPECT_FALSE(SeesAboveHorizon({4.2e7, 0.0, 0.0}, {0.0, 83.0, 0.0}));
}

TEST(VisibleRegion, OneSatelliteWindowIsWhatAllThreeEpochsSee) {
  const Scenario s = Demo(1);
  const ScenarioWindows windows = WindowsFor(s, ParseWindowChoice("auto"));
  EXPECT_TRUE(SameBits(&windows.lineA, &windows.lineB, sizeof(SearchBox)));
  const FixOutcome fix = RunFixFor(s, ParseWindowChoice("auto"));
  EXPECT_LT(NearestCandidateKm(fix, *s.truth), 0.01);
}

TEST(WindowChoiceText, AcceptsTheThreeFormsOnly) {
  EXPECT_EQ(ParseWindowChoice("specified").mode, WindowMode::Specified);
  EXPECT_EQ(ParseWindowChoice("auto").mode, WindowMode::Auto);
  const WindowChoice wide = ParseWindowChoice("80");
  EXPECT_EQ(wide.mode, WindowMode::HalfWidth);
  EXPECT_EQ(wide.halfWidth, 80.0);
  EXPECT_EQ(ParseWindowChoice("90").halfWidth, 90.0);
  for (const char* bad : {"", "0", "-5", "90.5", "nan", "inf", "12x", "Auto"}) {
    EXPECT_THROW(ParseWindowChoice(bad), std::invalid_argument) << bad;
  }
}

}  // namespace
}  // namespace tuka_tool

// The auto window found once for a run's satellites: the same windows, bit
// for bit, as finding it for each fix, and found anew for other satellites.
#include <gtest/gtest.h>

#include <cstring>

#include "fix/scenario_windows.h"
#include "fix/visible_region.h"
#include "io/input_error.h"
#include "model/simulate.h"
#include "scenario/demo_scenarios.h"
#include "scenario/parse_scenario.h"
#include "scenario/scenario_satellites.h"

namespace tuka_tool {
namespace {

bool SameWindows(const tuka::FixScanWindows& a, const tuka::FixScanWindows& b) {
  return a.lineA.kind == b.lineA.kind && a.lineB.kind == b.lineB.kind &&
         std::memcmp(&a.lineA.given, &b.lineA.given, sizeof(SearchBox)) == 0 &&
         std::memcmp(&a.lineB.given, &b.lineB.given, sizeof(SearchBox)) == 0;
}

TEST(SharedAutoWindow, GivesTheWindowOfTheFixesOwnSatellites) {
  const WindowChoice automatic{WindowMode::Auto, 0.0};
  for (const EmbeddedScenario& embedded : DemoScenarios()) {
    const Scenario s =
        Simulate(ParseScenario(embedded.text, embedded.stem, ScenarioUse::Simulation));
    const SharedAutoWindow shared = ShareAutoWindow(s);
    ASSERT_TRUE(shared.box.has_value()) << embedded.stem;
    EXPECT_TRUE(
        SameWindows(ScanWindowsFor(s, automatic, {}, &shared), ScanWindowsFor(s, automatic)))
        << embedded.stem;

    // A satellite moved by 2000 km: its own window, not the shared one.
    Scenario moved = s;
    SatelliteState(moved, 0).x += 2.0e6;
    const tuka::FixScanWindows own = ScanWindowsFor(moved, automatic);
    EXPECT_TRUE(SameWindows(ScanWindowsFor(moved, automatic, {}, &shared), own)) << embedded.stem;
    EXPECT_FALSE(SameWindows(own, ScanWindowsFor(s, automatic))) << embedded.stem;

    // Other choices never read it.
    for (const WindowChoice& other : {WindowChoice{}, ParseWindowChoice("45")}) {
      EXPECT_TRUE(SameWindows(ScanWindowsFor(s, other, {}, &shared), ScanWindowsFor(s, other)));
    }
  }
}

// Satellites that see nothing in common are refused as before, also when the
// shared window was found for them.
TEST(SharedAutoWindow, NoCommonViewIsStillAnInputError) {
  const EmbeddedScenario embedded = DemoScenarios().at(0);
  Scenario s = Simulate(ParseScenario(embedded.text, embedded.stem, ScenarioUse::Simulation));
  SatState& second = SatelliteState(s, 1);
  const SatState& first = SatelliteState(s, 0);
  second.x = -first.x;
  second.y = -first.y;
  second.z = -first.z;
  const SharedAutoWindow shared = ShareAutoWindow(s);
  EXPECT_FALSE(shared.box.has_value());
  EXPECT_THROW(ScanWindowsFor(s, {WindowMode::Auto, 0.0}, "x.json", &shared), InputError);
}

}  // namespace
}  // namespace tuka_tool

// The auto window found once for a run's satellites: the same windows, bit
// for bit, as finding it for each fix, and found anew for other satellites.
#include <gtest/gtest.h>

#include <cstring>

#include "fix/run_fix.h"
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

bool SameFix(const FixOutcome& a, const FixOutcome& b) {
  if (std::memcmp(&a.result, &b.result, sizeof(FixResult)) != 0 ||
      a.lines.size() != b.lines.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.lines.size(); ++i) {
    const std::vector<LinePoint>& p = a.lines[i].samples;
    const std::vector<LinePoint>& q = b.lines[i].samples;
    if (p.size() != q.size() ||
        (!p.empty() && std::memcmp(p.data(), q.data(), p.size() * sizeof(LinePoint)) != 0)) {
      return false;
    }
  }
  return true;
}

// With the lines' shared scans, the fixes of other measurements (a trial's)
// and of moved satellites (which do not use them) have the bits of the fixes
// without.
TEST(SharedAutoWindow, SharedScansGiveTheSameFixes) {
  const WindowChoice automatic{WindowMode::Auto, 0.0};
  for (const EmbeddedScenario& embedded : DemoScenarios()) {
    const Scenario s =
        Simulate(ParseScenario(embedded.text, embedded.stem, ScenarioUse::Simulation));
    const SharedAutoWindow shared = ShareAutoWindow(s, true);
    const bool twoSatellites = std::holds_alternative<TwoSatelliteMeasurements>(s.setup);
    EXPECT_EQ(shared.lineA != nullptr, twoSatellites) << embedded.stem;
    EXPECT_EQ(shared.lineB != nullptr, twoSatellites) << embedded.stem;
    Scenario measured = s;
    Scenario moved = s;
    SatelliteState(moved, 1).vx += 1e-3;
    if (auto* m = std::get_if<TwoSatelliteMeasurements>(&measured.setup)) {
      m->tdoaTarget += 3e-8;
      m->fdoaTarget -= 0.05;
    }
    for (const Scenario* trial :
         {&s, static_cast<const Scenario*>(&measured), static_cast<const Scenario*>(&moved)}) {
      EXPECT_TRUE(SameFix(RunFixFor(*trial, automatic, {}, &shared), RunFixFor(*trial, automatic)))
          << embedded.stem;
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

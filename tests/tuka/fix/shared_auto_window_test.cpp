// The auto window found once for a run's satellites: the same windows, bit
// for bit, as finding it for each fix, and found anew for other satellites.
#include <gtest/gtest.h>

#include <cstring>

#include "fix/run_fix.h"
#include "fix/scenario_windows.h"
#include "fix/visible_region.h"
#include "io/input_error.h"
#include "model/perturb_scenario.h"
#include "model/simulate.h"
#include "random/gaussian_noise.h"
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

bool SameChecks(const std::vector<CandidateCheck>& a, const std::vector<CandidateCheck>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const CandidateCheck& p = a[i];
    const CandidateCheck& q = b[i];
    const double pNumbers[] = {p.position.lon,      p.position.lat,      p.position.height,
                               p.heightOffset_m,    p.lineDistance_m[0], p.lineDistance_m[1],
                               p.crossingAngle_deg, p.conditionNumber,   p.toOther_m};
    const double qNumbers[] = {q.position.lon,      q.position.lat,      q.position.height,
                               q.heightOffset_m,    q.lineDistance_m[0], q.lineDistance_m[1],
                               q.crossingAngle_deg, q.conditionNumber,   q.toOther_m};
    if (p.name != q.name || p.reason != q.reason || p.inWindow != q.inWindow ||
        p.inView != q.inView || std::memcmp(pNumbers, qNumbers, sizeof(pNumbers)) != 0) {
      return false;
    }
  }
  return true;
}

// The candidates found from line A's latitudes near line B are those of the
// whole lines, bit for bit, checks and all: for trials of the two-satellite
// scenarios at their noise and at far more, and for lines moved apart or
// satellites moved (the fix then traces them whole). Both ways are taken.
TEST(SharedAutoWindow, CandidatesNearTheOtherLineAreTheWholeLinesCandidates) {
  const WindowChoice automatic{WindowMode::Auto, 0.0};
  int near = 0;
  int whole = 0;
  for (const EmbeddedScenario& embedded : DemoScenarios()) {
    const Scenario s =
        Simulate(ParseScenario(embedded.text, embedded.stem, ScenarioUse::Simulation));
    if (!std::holds_alternative<TwoSatelliteMeasurements>(s.setup)) continue;
    const SharedAutoWindow shared = ShareAutoWindow(s, true);
    std::vector<Scenario> trials;
    // Noise in seconds and hertz: a measured set's, and 300 times as much.
    for (const double scale : {1.0, 300.0}) {
      NoiseSettings noise;
      noise.tdoa = 2e-7 * scale;
      noise.fdoa = 0.01 * scale;
      noise.tdoaRef = 1e-7 * scale;
      noise.fdoaRef = 0.005 * scale;
      for (std::uint64_t seed = 0; seed < 24; ++seed) {
        Scenario trial = s;
        GaussianNoise draws = MakeGaussianNoise(seed);
        PerturbScenario(trial, noise, true, draws);
        trials.push_back(trial);
      }
    }
    // The frequency-difference line moved far from the other.
    for (const double shift : {-3000.0, 3000.0}) {
      Scenario apart = s;
      std::get<TwoSatelliteMeasurements>(apart.setup).fdoaTarget += shift;
      trials.push_back(apart);
    }
    // A moved velocity (the frequency-difference scan does not fit) and a
    // moved position (a window of its own, no scans).
    trials.push_back(s);
    SatelliteState(trials.back(), 1).vx += 1e-3;
    trials.push_back(s);
    SatelliteState(trials.back(), 0).x += 1e3;
    for (const Scenario& trial : trials) {
      const FixOutcome fast = RunFixForCandidates(trial, automatic, &shared);
      const FixOutcome plain = RunFixFor(trial, automatic);
      ASSERT_EQ(std::memcmp(&fast.result, &plain.result, sizeof(FixResult)), 0) << embedded.stem;
      ASSERT_EQ(std::memcmp(&fast.box, &plain.box, sizeof(SearchBox)), 0) << embedded.stem;
      ASSERT_TRUE(SameChecks(fast.checks, plain.checks)) << embedded.stem;
      ASSERT_EQ(fast.window.mode, WindowMode::Auto);
      ASSERT_EQ(fast.lines.size(), 2u);
      ASSERT_EQ(fast.lines[0].label, plain.lines[0].label);
      if (fast.lines[0].samples.empty() && !plain.lines[0].samples.empty()) {
        ++near;
      } else {
        ASSERT_TRUE(SameFix(fast, plain)) << embedded.stem;
        ++whole;
      }
    }
  }
  EXPECT_GT(near, 0);
  EXPECT_GT(whole, 0);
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

#include "fix/run_fix.h"

#include <cstdint>

#include "fix_constants.h"
#include "fix_entries.h"

namespace tuka_tool {
namespace {

template <class Measurements>
TracedLine Kept(const Measurements& m, int index, const SearchBox& window,
                const tuka::OwnedLine& points, std::int32_t count) {
  TracedLine line = DescribedLine(m, index);
  line.box = window;
  if (points != nullptr && count > 0) line.samples.assign(points.get(), points.get() + count);
  return line;
}

void FixThrough(const TwoSatelliteMeasurements& m, const tuka::FixScanWindows& windows,
                FixOutcome& outcome, tuka::FixLines& kept) {
  const tuka::TwoStarFixInputs in{m.sat1,    m.sat2,    m.refStation, m.tdoaTarget, m.fdoaTarget,
                                  m.tdoaRef, m.fdoaRef, m.freqTarget, m.freqRef};
  tuka::FixTwoStar(in, windows, outcome.box, outcome.result, &kept);
}

void FixThrough(const OneSatelliteMeasurements& m, const tuka::FixScanWindows& windows,
                FixOutcome& outcome, tuka::FixLines& kept) {
  const tuka::SingleStarFixInputs in{m.s0, m.s1, m.s2, m.fdoa01, m.fdoa02, m.freq};
  tuka::FixSingleStar(in, windows, outcome.box, outcome.result, &kept);
}

}  // namespace

FixOutcome RunFixIn(const Scenario& scenario, const tuka::FixScanWindows& windows) {
  FixOutcome outcome;
  std::visit(
      [&](const auto& m) {
        tuka::FixLines kept;
        FixThrough(m, windows, outcome, kept);
        outcome.lines.push_back(Kept(m, 0, kept.windowA, kept.lines.lineA, kept.lines.countA));
        outcome.lines.push_back(Kept(m, 1, kept.windowB, kept.lines.lineB, kept.lines.countB));
      },
      scenario.setup);
  return outcome;
}

FixOutcome RunFix(const Scenario& scenario) {
  return RunFixIn(scenario, tuka::SPECIFIED_FIX_WINDOWS);
}

FixOutcome RunFixInWindows(const Scenario& scenario, const ScenarioWindows& windows) {
  return RunFixIn(scenario, {{tuka::ScanWindowKind::Given, 0.0, windows.lineA},
                             {tuka::ScanWindowKind::Given, 0.0, windows.lineB}});
}

FixOutcome RunFixFor(const Scenario& scenario, const WindowChoice& choice, const std::string& file,
                     const SharedAutoWindow* shared) {
  FixOutcome outcome = RunFixIn(scenario, ScanWindowsFor(scenario, choice, file, shared));
  outcome.window = choice;
  return outcome;
}

bool IsCandidate(const GeoPoint& candidate) {
  return !(candidate.lon == tuka::NO_FIX && candidate.lat == tuka::NO_FIX &&
           candidate.height == tuka::NO_FIX);
}

}  // namespace tuka_tool

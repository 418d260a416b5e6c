/*
 * Runs the library's fix on a scenario and gathers the positions, the traced lines and the verdict
 * on each candidate in one FixOutcome. RunFix, RunFixInWindows and RunFixFor choose the scan
 * windows and hand them to RunFixIn, which solves, copies the lines and calls CheckCandidates. A
 * candidate that fails is overwritten with NO_FIX, so IsCandidate afterwards answers for both
 * "found" and "passed". RunFixForCandidates first tries a shorter route that keeps no line samples
 * and falls back on RunFixIn.
 */
#include "fix/run_fix.h"

#include <cstdint>

#include "fix_constants.h"
#include "fix_entries.h"
#include "fix_near_crossings.h"
#include "geodetic_conversion.h"
#include "io/format_text.h"
#include "vector3.h"

namespace tuka_tool {
namespace {

template <class Measurements>
TracedLine Kept(const Measurements& m, int index, const SearchBox& window,
                const tuka::OwnedLine& points, std::int32_t count) {
  TracedLine line = DescribedLine(m, index);
  line.box = window;
  // The samples are copied because the library's buffer is released with its owner. A null buffer
  // or a count of zero leaves a line with its window and no samples.
  if (points != nullptr && count > 0) line.samples.assign(points.get(), points.get() + count);
  return line;
}

void FixThrough(const TwoSatelliteMeasurements& m, const tuka::FixScanWindows& windows,
                FixOutcome& outcome, tuka::FixLines& kept) {
  // The fields are filled by position: exchanging two of the same type still compiles and gives a
  // wrong fix.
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
        // Lives only inside the visitor, so both lines must be copied out before it ends.
        tuka::FixLines kept;
        FixThrough(m, windows, outcome, kept);
        // Line A goes in first and line B second; CheckCandidates takes its windows and labels by
        // that index.
        outcome.lines.push_back(Kept(m, 0, kept.windowA, kept.lines.lineA, kept.lines.countA));
        outcome.lines.push_back(Kept(m, 1, kept.windowB, kept.lines.lineB, kept.lines.countB));
      },
      scenario.setup);
  // Has to follow the visit, as it reads the lines' windows and labels from the outcome. The
  // candidates are checked at height 0.
  CheckCandidates(scenario, 0.0, outcome);
  return outcome;
}

std::vector<CandidateCheck> RejectedCandidates(const FixOutcome& fix) {
  std::vector<CandidateCheck> rejected;
  for (const CandidateCheck& check : fix.checks) {
    if (!Passed(check)) rejected.push_back(check);
  }
  return rejected;
}

// Checks the surviving candidates at the given height and replaces fix.checks. It may run again on
// the same outcome, for instance at another height: a candidate rejected earlier stays rejected
// and keeps its first reason, while one that passed is judged afresh.
void CheckCandidates(const Scenario& scenario, double height_m, FixOutcome& fix) {
  std::vector<SearchBox> windows;
  std::array<std::string, 2> labels;
  for (std::size_t i = 0; i < fix.lines.size() && i < 2; ++i) {
    windows.push_back(fix.lines[i].box);
    labels[i] = fix.lines[i].label;
  }
  GeoPoint* candidates[] = {&fix.result.fix1, &fix.result.fix2};
  const char* names[] = {"fix1", "fix2"};
  std::vector<CandidateCheck> checks;
  for (int i = 0; i < 2; ++i) {
    // A reference into the outcome, so blanking it below changes the caller's result.
    GeoPoint& c = *candidates[i];
    if (!IsCandidate(c)) {
      // Rejected by an earlier check: that check stays.
      for (const CandidateCheck& earlier : fix.checks) {
        if (earlier.name == names[i]) checks.push_back(earlier);
      }
      continue;
    }
    CandidateCheck check = CheckCandidate(scenario, names[i], c, height_m, windows, labels);
    // fix1 has been settled by now, and if it failed it is already blanked. fix2 is therefore
    // measured only against a fix1 that passed, and a rejected fix1 cannot turn its twin into a
    // copy.
    if (i == 1 && IsCandidate(fix.result.fix1)) {
      check.toOther_m = tuka::Norm(
          tuka::Difference(tuka::GeodeticToEcef(c), tuka::GeodeticToEcef(fix.result.fix1)));
      // A fix2 that failed for its own reason keeps that reason; only one that would pass is
      // rejected as a copy.
      if (Passed(check) && check.toOther_m < SAME_CANDIDATE_M) {
        check.reason = Format("a copy of fix1 (%.3f m from it)", check.toOther_m);
      }
    }
    if (!Passed(check)) c = GeoPoint{tuka::NO_FIX, tuka::NO_FIX, tuka::NO_FIX};
    checks.push_back(check);
  }
  // Assigned last because the loop still looks up earlier rejections in the old list.
  fix.checks = checks;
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
  // RunFixIn knows only the resolved windows, so the choice is recorded here; MistakeHints and
  // ExplainNoFix read it back.
  outcome.window = choice;
  return outcome;
}

FixOutcome RunFixForCandidates(const Scenario& scenario, const WindowChoice& choice,
                               const SharedAutoWindow* shared) {
  const tuka::FixScanWindows windows = ScanWindowsFor(scenario, choice, {}, shared);
  const auto* m = std::get_if<TwoSatelliteMeasurements>(&scenario.setup);
  FixOutcome outcome;
  // The short route needs two satellites and shared data for both lines; anything else goes to the
  // full run.
  if (m != nullptr && windows.lineA.shared != nullptr && windows.lineB.shared != nullptr) {
    const tuka::TwoStarFixInputs in{m->sat1,       m->sat2,       m->refStation,
                                    m->tdoaTarget, m->fdoaTarget, m->tdoaRef,
                                    m->fdoaRef,    m->freqTarget, m->freqRef};
    if (tuka::FixTwoStarNearCrossings(in, windows, outcome.result)) {
      // Both windows are given: the export leaves line B's in the box.
      outcome.box = windows.lineB.given;
      // Windows without samples: enough for CheckCandidates, but not for code that draws the lines
      // or counts their points.
      outcome.lines.push_back(Kept(*m, 0, windows.lineA.given, nullptr, 0));
      outcome.lines.push_back(Kept(*m, 1, windows.lineB.given, nullptr, 0));
      CheckCandidates(scenario, 0.0, outcome);
      outcome.window = choice;
      return outcome;
    }
  }
  // RunFixFor on the windows already found.
  outcome = RunFixIn(scenario, windows);
  outcome.window = choice;
  return outcome;
}

bool IsCandidate(const GeoPoint& candidate) {
  // All three coordinates must equal NO_FIX for a candidate to be missing; a single match still
  // counts as a position.
  return !(candidate.lon == tuka::NO_FIX && candidate.lat == tuka::NO_FIX &&
           candidate.height == tuka::NO_FIX);
}

}  // namespace tuka_tool

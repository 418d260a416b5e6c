// The fix of a scenario, with its two lines: the library's fix entries (the
// exports' own composition, floating-point guard included) on the
// scenario's measurements, in the exports' windows or the user's, each
// candidate checked (fix/candidate_check.h) before anything takes it.
#pragma once

#include <string>
#include <vector>

#include "DLL_TUKA.h"
#include "fix/candidate_check.h"
#include "fix/scenario_windows.h"
#include "fix/traced_line.h"
#include "fix/window_choice.h"
#include "scan_window.h"
#include "scenario/scenario.h"

namespace tuka_tool {

struct FixOutcome {
  SearchBox box{};                // as the export leaves it: line B's window
  FixResult result{};             // the candidates that passed their checks; NO_FIX elsewhere
  WindowChoice window{};          // the window the fix scanned
  std::vector<TracedLine> lines;  // the two lines the fix traced, each with its window
  // Every candidate the fix gave, as checked: fix1 first. The rejected ones
  // (a reason) are NO_FIX in `result`.
  std::vector<CandidateCheck> checks;
};

// The rejected candidates of `fix`, fix1 first.
std::vector<CandidateCheck> RejectedCandidates(const FixOutcome& fix);

// Checks the candidates of fix.result at `height_m` above the ellipsoid
// (CheckCandidate, in the windows of fix.lines), and fix2 against fix1: a
// fix2 within SAME_CANDIDATE_M of a passing fix1 is its copy. A rejected
// candidate becomes NO_FIX in fix.result; fix.checks holds every candidate
// checked, the earlier checks of candidates already rejected kept.
void CheckCandidates(const Scenario& scenario, double height_m, FixOutcome& fix);

// The fix entry of the scenario's set-up in `windows`, keeping both lines,
// its candidates checked on the ellipsoid (CheckCandidates at height 0).
FixOutcome RunFixIn(const Scenario& scenario, const tuka::FixScanWindows& windows);

// RunFixIn at the exports' windows: the bits of TwoStar_DTFO_DW or
// SingleStar_DFO_DW where their candidates pass the checks, and the lines of
// their line exports.
FixOutcome RunFix(const Scenario& scenario);

// RunFixIn in the two boxes of `windows`, given as they are; with the
// specified windows, the same bits as RunFix.
FixOutcome RunFixInWindows(const Scenario& scenario, const ScenarioWindows& windows);

// RunFixIn on ScanWindowsFor(scenario, choice, file, shared), recording the
// choice.
FixOutcome RunFixFor(const Scenario& scenario, const WindowChoice& choice,
                     const std::string& file = {}, const SharedAutoWindow* shared = nullptr);

// RunFixFor's result, window and checks, bit for bit, for the many fixes of
// a run that share `shared`'s scans: a two-satellite fix whose scans fit
// both lines is found from line A's latitudes near line B
// (FixTwoStarNearCrossings) where that gives the same candidates. Its lines
// then keep their windows and labels but no samples; any other fix is
// RunFixFor's, lines and all.
FixOutcome RunFixForCandidates(const Scenario& scenario, const WindowChoice& choice,
                               const SharedAutoWindow* shared);

// A candidate of a FixResult that the fix filled (NO_FIX marks none).
bool IsCandidate(const GeoPoint& candidate);

}  // namespace tuka_tool

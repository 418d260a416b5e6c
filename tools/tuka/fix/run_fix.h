// The fix of a scenario, with its two lines: the library's fix entries (the
// exports' own composition, floating-point guard included) on the
// scenario's measurements, in the exports' windows or the user's.
#pragma once

#include <string>
#include <vector>

#include "DLL_TUKA.h"
#include "fix/scenario_windows.h"
#include "fix/traced_line.h"
#include "fix/window_choice.h"
#include "scan_window.h"
#include "scenario/scenario.h"

namespace tuka_tool {

struct FixOutcome {
  SearchBox box{};  // as the export leaves it: line B's window
  FixResult result{};
  WindowChoice window{};          // the window the fix scanned
  std::vector<TracedLine> lines;  // the two lines the fix traced, each with its window
};

// The fix entry of the scenario's set-up in `windows`, keeping both lines.
FixOutcome RunFixIn(const Scenario& scenario, const tuka::FixScanWindows& windows);

// RunFixIn at the exports' windows: the bits of TwoStar_DTFO_DW or
// SingleStar_DFO_DW, and the lines of their line exports.
FixOutcome RunFix(const Scenario& scenario);

// RunFixIn in the two boxes of `windows`, given as they are; with the
// specified windows, the same bits as RunFix.
FixOutcome RunFixInWindows(const Scenario& scenario, const ScenarioWindows& windows);

// RunFixIn on ScanWindowsFor(scenario, choice, file, shared), recording the
// choice.
FixOutcome RunFixFor(const Scenario& scenario, const WindowChoice& choice,
                     const std::string& file = {}, const SharedAutoWindow* shared = nullptr);

// A candidate of a FixResult that the fix filled (NO_FIX marks none).
bool IsCandidate(const GeoPoint& candidate);

}  // namespace tuka_tool

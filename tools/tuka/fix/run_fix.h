// The fix export that fits the scenario's set-up.
#pragma once

#include "DLL_TUKA.h"
#include "fix/window_choice.h"
#include "scenario/scenario.h"

namespace tuka_tool {

struct FixOutcome {
  SearchBox box{};  // as the export leaves it
  FixResult result{};
  WindowChoice window{};  // the window the fix scanned
};

// TwoStar_DTFO_DW or SingleStar_DFO_DW on the scenario's measurements.
FixOutcome RunFix(const Scenario& scenario);

// A candidate of a FixResult that the export filled (NO_FIX in all three fields marks none).
bool IsCandidate(const GeoPoint& candidate);

}  // namespace tuka_tool

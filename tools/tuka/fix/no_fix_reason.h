// Why a fix found no candidate, and what the analyst could try next.
#pragma once

#include <optional>
#include <string>

#include "fix/run_fix.h"
#include "scenario/scenario.h"

namespace tuka_tool {

struct NoFixReason {
  std::string why;      // "the time difference line does not pass through ..."
  std::string tryThis;  // "--window auto scans ..."
};

// Nothing when `fix` has a candidate. Otherwise the first of these that
// holds, from the scenario's lines traced again in the window that `fix`
// scanned:
//   - the satellites see no point of the Earth in common above the horizon;
//   - the truth (when given) lies where a satellite is below the horizon, or
//     outside the scanned window;
//   - a line does not pass through the scanned window;
//   - a line runs only where a satellite is below the horizon;
//   - every candidate the fix gave failed its checks (the first failure of
//     each, from fix.checks);
//   - the two lines do not cross in the scanned window.
// What to try: a wider window where the window was not auto; otherwise the
// measurements' signs and the satellites' states.
std::optional<NoFixReason> ExplainNoFix(const Scenario& scenario, const FixOutcome& fix);

}  // namespace tuka_tool

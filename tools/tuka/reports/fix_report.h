// What `tuka fix` prints: the candidates as a table, or as JSON.
#pragma once

#include <string>

#include "fix/run_fix.h"
#include "scenario/scenario.h"

namespace tuka_tool {

// The set-up and export, the window, and one row per candidate: longitude,
// latitude, height and, when the scenario has a truth, the geodesic distance
// to it in km (GeodesicDistance). A missing or rejected candidate is shown as
// "none"; with none at all, why and what to try follow (ExplainNoFix). Then
// the crossing of each candidate that passed its checks, each rejected one
// with its reason, the mistakes that would explain the data (MistakeHints)
// and the station's calibration (ScenarioCalibration) with its flag. With
// scenario.noise, the predicted error ellipses follow (ErrorEllipseRows). FixHeading and
// FixCandidates are its first line and the rest.
std::string FixTable(const Scenario& scenario, const FixOutcome& fix);
std::string FixHeading(const Scenario& scenario);
std::string FixCandidates(const Scenario& scenario, const FixOutcome& fix);

// The same as one JSON object: "setup", "export", "windowMode" (specified,
// auto or +-DEG), "window", "candidates"
// (fix1, fix2; null where missing; each with "toTruthKm", the geodesic
// distance, when the scenario has a truth, and "error", its predicted
// ellipse, when it gives noise, and "crossing"), "rejected" (the candidates
// that failed their checks, with the reason and figures),
// "referenceCalibration" (null without the station's measurements),
// "distances" (which distance toTruthKm is), "noFix" (null, or "why" and
// "try" when there is no candidate), "hints" and "truth" (null where not
// given).
std::string FixJson(const Scenario& scenario, const FixOutcome& fix);

}  // namespace tuka_tool

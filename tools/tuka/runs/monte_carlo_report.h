// What `tuka montecarlo` prints: predicted and empirical figures side by side.
#pragma once

#include <string>

#include "error/predicted_error.h"
#include "fix/window_choice.h"
#include "runs/monte_carlo_summary.h"
#include "scenario/scenario.h"

namespace tuka_tool {

// The set-up, trials, seed and window, the noise, how many trials fixed near
// the truth, and the predicted and empirical figures: the empirical ones
// from the trials that fixed near the truth (at least one must have), the
// share inside the ellipse over all trials. Distances are horizontal, in the
// tangent plane at the truth.
std::string MonteCarloTable(const Scenario& scenario, const WindowChoice& window,
                            const PredictedError& predicted, const MonteCarloSummary& summary);

// The same as one JSON object: "setup", "trials", "seed", "windowMode",
// "noise", "fixedNearTruth", "withoutFixNearTruth", "nearLimitKm",
// "predicted" (ErrorEllipseJson at the truth) and "empirical" ("rmsKm",
// "cep50Km", "cep95Km", "inside95", "biasEastKm", "biasNorthKm").
std::string MonteCarloJson(const Scenario& scenario, const WindowChoice& window,
                           const PredictedError& predicted, const MonteCarloSummary& summary);

}  // namespace tuka_tool

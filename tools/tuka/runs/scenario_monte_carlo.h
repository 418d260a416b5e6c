// The Monte Carlo run of a scenario, as `tuka montecarlo` and the Python
// package run it: the noise-free simulation, the predicted error, the
// trials and their summary, refused when no trial fixed near the truth.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "error/predicted_error.h"
#include "fix/scenario_windows.h"
#include "runs/monte_carlo.h"
#include "runs/monte_carlo_summary.h"
#include "scenario/scenario.h"

namespace tuka_tool {

struct ScenarioMonteCarlo {
  Scenario exact;  // the noise-free simulation the trials perturb
  PredictedError predicted;
  MonteCarloSummary summary;
  std::vector<TrialOutcome> sample;  // the first trials, at most `sample_trials`
};

// Given a scenario read for simulation (its noise seed replaced by `seed`
// when given), runs `trials` trials on `threads` threads scanning `window`.
// Throws InputError naming `file`: no "noise", a window the scenario
// cannot take, no trial fixed near the truth.
ScenarioMonteCarlo RunScenarioMonteCarlo(Scenario& scenario, const std::string& file,
                                         const WindowChoice& window, std::uint64_t trials,
                                         unsigned threads, std::optional<std::uint64_t> seed,
                                         std::uint64_t sample_trials,
                                         const TrialProgress& progress = nullptr);

}  // namespace tuka_tool

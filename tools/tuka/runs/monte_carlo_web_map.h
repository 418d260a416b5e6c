// The HTML map of a Monte Carlo run.
#pragma once

#include <cstdint>
#include <vector>

#include "error/predicted_error.h"
#include "runs/monte_carlo.h"
#include "scenario/scenario.h"
#include "webmap/web_map.h"

namespace tuka_tool {

// The page of MonteCarloScene (the trial fixes, the predicted 95 % ellipse
// about the truth, opening on them), the truth's popup holding the
// predicted ellipses' semi-axes, direction, CEP50 and CEP95 beside its
// position. Arguments as for MonteCarloScene.
WebMap MonteCarloWebMap(const Scenario& exact, const PredictedError& predicted,
                        const std::vector<TrialOutcome>& sample, std::uint64_t trials,
                        double nearLimit);

}  // namespace tuka_tool

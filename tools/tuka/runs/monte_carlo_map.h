// The SVG map of a Monte Carlo run: the trial fixes scattered about the
// truth, with the predicted 95 % ellipse, zoomed onto them.
#pragma once

#include <string>
#include <vector>

#include "error/predicted_error.h"
#include "maps/map_scene.h"
#include "runs/monte_carlo.h"
#include "scenario/scenario.h"

namespace tuka_tool {

// The scene of the map: `exact` is the noise-free scenario of the run; the
// trial fixes are its scatter, and the predicted 95 % ellipse about the
// truth its ellipse. Trials farther than `nearLimit` (m) from the truth are
// left off so that they do not set the zoom, which is the scene's focus.
MapScene MonteCarloScene(const Scenario& exact, const PredictedError& predicted,
                         const std::vector<TrialOutcome>& outcomes, double nearLimit);

// The SVG map of MonteCarloScene. Written atomically; throws InputError
// when it cannot be written.
void WriteMonteCarloMap(const Scenario& exact, const PredictedError& predicted,
                        const std::vector<TrialOutcome>& outcomes, double nearLimit,
                        const std::string& path);

}  // namespace tuka_tool

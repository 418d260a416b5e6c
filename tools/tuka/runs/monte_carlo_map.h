// The SVG map of a Monte Carlo run: the trial fixes scattered about the
// truth, with the predicted 95 % ellipse, zoomed onto them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "error/predicted_error.h"
#include "maps/map_scene.h"
#include "runs/monte_carlo.h"
#include "scenario/scenario.h"

namespace tuka_tool {

// The trials a map draws: more dots would only make the file heavy.
inline constexpr std::uint64_t MAP_SAMPLE_TRIALS = 20000;

// The scene of the map. `exact` is the noise-free scenario of the run,
// `sample` its first trials (at most MAP_SAMPLE_TRIALS of all `trials`).
// Trials farther than `nearLimit` (m) from the truth are left off so that
// they do not set the zoom, which is the scene's focus.
MapScene MonteCarloScene(const Scenario& exact, const PredictedError& predicted,
                         const std::vector<TrialOutcome>& sample, std::uint64_t trials,
                         double nearLimit);

// The SVG text of MonteCarloScene.
std::string MonteCarloMapSvg(const Scenario& exact, const PredictedError& predicted,
                             const std::vector<TrialOutcome>& sample, std::uint64_t trials,
                             double nearLimit);

}  // namespace tuka_tool

/*
 * Builds the run's scene, turns it into a web map, then rewrites the truth's popup with the
 * predicted figures.
 */
#include "runs/monte_carlo_web_map.h"

#include <optional>

#include "runs/monte_carlo_map.h"
#include "webmap/candidate_figures.h"
#include "webmap/scene_web_map.h"

namespace tuka_tool {

WebMap MonteCarloWebMap(const Scenario& exact, const PredictedError& predicted,
                        const std::vector<TrialOutcome>& sample, std::uint64_t trials,
                        double nearLimit) {
  WebMap map = SceneWebMap(MonteCarloScene(exact, predicted, sample, trials, nearLimit), exact);
  for (nlohmann::ordered_json& feature : map.features) {
    if (feature["properties"]["kind"] == "truth") {
      // exact.truth is read without a test, so the scenario must hold one. No measured residual
      // figures are passed, only the prediction.
      feature["properties"]["popup"] = CandidateFigures(*exact.truth, std::nullopt, &predicted);
    }
  }
  return map;
}

}  // namespace tuka_tool

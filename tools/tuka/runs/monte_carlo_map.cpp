#include "runs/monte_carlo_map.h"

#include <algorithm>
#include <cmath>

#include "fix/trace_scenario_lines.h"
#include "maps/ellipse_outline.h"
#include "maps/map_scene.h"
#include "maps/svg_writer.h"

namespace tuka_tool {

MapScene MonteCarloScene(const Scenario& exact, const PredictedError& predicted,
                         const std::vector<TrialOutcome>& sample, std::uint64_t trials,
                         double nearLimit) {
  MapScene scene = BuildMapScene(exact, TraceScenarioLines(exact), nullptr);
  scene.title += " - " + std::to_string(trials) + " trials";
  if (sample.size() < trials)
    scene.title += ", the first " + std::to_string(sample.size()) + " drawn";
  const GeoPoint& truth = *exact.truth;
  if (std::isfinite(predicted.sigma.semiMajor)) {
    scene.ellipses.push_back(
        {"predicted 95%", EllipseOutline(truth, predicted, 0.95), truth, predicted, 0.95});
  }
  // Zoom onto the ellipse and the trials near the truth, with a margin, and
  // make the box square on the ground so that the ellipse keeps its shape.
  double half = 0.0;  // m
  for (const TrialOutcome& t : sample) {
    if (!t.hasCandidate || !(std::hypot(t.east, t.north) <= nearLimit)) continue;
    scene.scatter.push_back(
        {truth.lon + std::remainder(t.nearest.lon - truth.lon, 360.0), t.nearest.lat});
    half = std::max({half, std::fabs(t.east), std::fabs(t.north)});
  }
  if (std::isfinite(predicted.sigma.semiMajor)) {
    half = std::max(half, EllipseScale(0.95) * predicted.sigma.semiMajor);
  }
  half = std::max(1.2 * half, 100.0);
  const double metresPerDegree = 111320.0;
  const double latHalf = half / metresPerDegree;
  const double lonHalf = latHalf / std::max(std::cos(truth.lat * M_PI / 180.0), 0.01);
  // The lines are polylines through samples 0.1 to 0.3 degrees apart: on a
  // closer view their chords would stray from the true lines.
  if (2.0 * latHalf < 0.3) scene.lines.clear();
  scene.focus =
      SearchBox{truth.lat - latHalf, truth.lat + latHalf, truth.lon - lonHalf, truth.lon + lonHalf};
  return scene;
}

std::string MonteCarloMapSvg(const Scenario& exact, const PredictedError& predicted,
                             const std::vector<TrialOutcome>& sample, std::uint64_t trials,
                             double nearLimit) {
  return SvgText(MonteCarloScene(exact, predicted, sample, trials, nearLimit));
}

}  // namespace tuka_tool

/*
 * Tests, emitter by emitter, whether a scenario's geometry lets a fix find the position it was
 * simulated from. The grid is built first and kept to points that all satellites see; each point
 * is then simulated without noise, fixed in two sets of windows and classified by the distance of
 * the two candidates. Workers share the scenario and the auto windows read-only and write separate
 * result slots.
 */
#include "runs/coverage_grid.h"

#include <cmath>

#include "error/predicted_error.h"
#include "fix/run_fix.h"
#include "fix/scenario_windows.h"
#include "fix/visible_region.h"
#include "model/geodesic_distance.h"
#include "model/measurement_fit.h"
#include "model/simulate.h"
#include "runs/parallel_indices.h"

namespace tuka_tool {
namespace {

bool Finite(const GeoPoint& p) {
  return std::isfinite(p.lon) && std::isfinite(p.lat) && std::isfinite(p.height);
}

// An unusable candidate counts as infinitely far, so the comparisons in ClassifyFix need no case
// of their own for it.
double DistanceTo(const GeoPoint& candidate, const GeoPoint& emitter) {
  if (!IsCandidate(candidate) || !Finite(candidate)) return HUGE_VAL;
  return GeodesicDistance(candidate, emitter);
}

CoverageSite FixSite(const Scenario& scenario, const ScenarioWindows& automatic,
                     const GeoPoint& emitter) {
  Scenario exact = scenario;
  exact.truth = emitter;
  // The measurements must be exact; the noise block is still read from the untouched `scenario`
  // below.
  exact.noise.reset();
  const Scenario measured = Simulate(exact);
  CoverageSite site;
  site.emitter = emitter;
  const auto solves = [&measured](const GeoPoint& p) { return FitsMeasurements(measured, p); };
  site.specified = ClassifyFix(RunFix(measured), emitter, solves);
  site.automatic = ClassifyFix(RunFixInWindows(measured, automatic), emitter, solves);
  // The prediction describes the fix at the emitter, so it is made only where the auto window
  // found it.
  if (scenario.noise && site.automatic != Recovery::NotRecovered) {
    site.cep95 = PredictError(measured, *scenario.noise, emitter).cep95;
  }
  return site;
}

}  // namespace

Recovery ClassifyFix(const FixOutcome& fix, const GeoPoint& emitter,
                     const std::function<bool(const GeoPoint&)>& solves) {
  const double d1 = DistanceTo(fix.result.fix1, emitter);
  const double d2 = DistanceTo(fix.result.fix2, emitter);
  if (!(d1 <= RECOVERED_WITHIN_M) && !(d2 <= RECOVERED_WITHIN_M)) return Recovery::NotRecovered;
  const GeoPoint& other = d1 <= RECOVERED_WITHIN_M ? fix.result.fix2 : fix.result.fix1;
  const double otherDistance = d1 <= RECOVERED_WITHIN_M ? d2 : d1;
  // With one candidate 300 m off and the other 400 km off, the result is Ambiguous if the other
  // also solves the measurements. At 5000 km, or with both inside 1 km, it is Recovered. An
  // unusable candidate is infinitely far, so `solves` is not called for it.
  if (otherDistance > RECOVERED_WITHIN_M && otherDistance <= AMBIGUOUS_WITHIN_M && solves(other)) {
    return Recovery::Ambiguous;
  }
  return Recovery::Recovered;
}

std::vector<GeoPoint> CoverageEmitters(const Scenario& scenario, double step_deg) {
  const std::vector<tuka::EcefPoint> satellites = ObservingPositions(scenario);
  std::vector<GeoPoint> emitters;
  // Only whole cells count: a step of 10 gives 18 rows from -85 to 85, a step of 7 gives 25 rows
  // from -86.5 to 81.5.
  const int rows = static_cast<int>(std::floor(180.0 / step_deg));
  const int columns = static_cast<int>(std::floor(360.0 / step_deg));
  for (int i = 0; i < rows; ++i) {
    const double lat = -90.0 + step_deg * 0.5 + step_deg * i;
    for (int j = 0; j < columns; ++j) {
      const GeoPoint p{-180.0 + step_deg * 0.5 + step_deg * j, lat, 0.0};
      if (SeenByAll(satellites, p)) emitters.push_back(p);
    }
  }
  return emitters;
}

std::vector<CoverageSite> RunCoverage(const Scenario& scenario, double step_deg, unsigned threads,
                                      const CoverageProgress& progress) {
  // The auto windows do not depend on the emitter, so they are found once for all sites.
  const ScenarioWindows automatic = WindowsFor(scenario, WindowChoice{WindowMode::Auto, 0.0});
  const std::vector<GeoPoint> emitters = CoverageEmitters(scenario, step_deg);
  // Allocated in full beforehand, so that workers fill separate elements and the order matches the
  // emitters.
  std::vector<CoverageSite> sites(emitters.size());
  ForEachIndexInParallel(
      emitters.size(), threads,
      [&](std::size_t i) { sites[i] = FixSite(scenario, automatic, emitters[i]); },
      progress ? [&](std::size_t done) { progress(done, emitters.size()); }
               : std::function<void(std::size_t)>());
  return sites;
}

}  // namespace tuka_tool

/*
 * Reduces trial outcomes to the run's figures in one pass. Each outcome updates counts, sums and a
 * store of distances, and the summary is computed from those alone, so it can be taken after any
 * trial.
 */
#include "runs/monte_carlo_summary.h"

#include <algorithm>
#include <cmath>

namespace tuka_tool {

// nearLimit_ must stay declared before distances_, which takes it as its range. A 95 % semi-major
// axis of 150 m gives 750 m, raised to 1000 m; one of 2 km gives 10 km.
MonteCarloAccumulator::MonteCarloAccumulator(const PredictedError& predicted)
    : predicted_(predicted),
      nearLimit_(std::max(5.0 * EllipseScale(0.95) * predicted.sigma.semiMajor, 1000.0)),
      distances_(nearLimit_) {}

void MonteCarloAccumulator::Add(const TrialOutcome& t) {
  ++trials_;
  if (!t.hasCandidate) return;
  const double inside = EllipseScale(0.95) * EllipseScale(0.95);
  // Counted before the near limit is applied, because inside95 is a share of all trials.
  if (MahalanobisSquared(predicted_.plane, t.east, t.north) <= inside) ++inside_;
  const double d = std::hypot(t.east, t.north);
  // Written negated so that a NaN distance is also turned away from the sums.
  if (!(d <= nearLimit_)) return;
  distances_.Add(d);
  squares_ += d * d;
  east_ += t.east;
  north_ += t.north;
}

MonteCarloSummary MonteCarloAccumulator::Summary() const {
  MonteCarloSummary s;
  s.trials = trials_;
  s.nearLimit = nearLimit_;
  s.near = distances_.Count();
  s.withoutFixNearTruth = s.trials - s.near;
  if (s.near > 0) {
    const double n = static_cast<double>(s.near);
    s.rms = std::sqrt(squares_ / n);
    s.meanEast = east_ / n;
    s.meanNorth = north_ / n;
  }
  s.cep50 = distances_.NearestRank(0.5);
  s.cep95 = distances_.NearestRank(0.95);
  s.inside95 = s.trials > 0 ? static_cast<double>(inside_) / static_cast<double>(s.trials) : 0.0;
  return s;
}

MonteCarloSummary Summarise(const std::vector<TrialOutcome>& outcomes,
                            const PredictedError& predicted) {
  MonteCarloAccumulator accumulator(predicted);
  for (const TrialOutcome& t : outcomes) accumulator.Add(t);
  return accumulator.Summary();
}

}  // namespace tuka_tool

#include "runs/monte_carlo_summary.h"

#include <algorithm>
#include <cmath>

namespace tuka_tool {
namespace {

double NearestRank(const std::vector<double>& sorted, double share) {
  if (sorted.empty()) return 0.0;
  const auto rank = static_cast<std::size_t>(std::ceil(share * sorted.size()));
  return sorted[std::max<std::size_t>(rank, 1) - 1];
}

}  // namespace

MonteCarloSummary Summarise(const std::vector<TrialOutcome>& outcomes,
                            const PredictedError& predicted) {
  MonteCarloSummary s;
  s.trials = outcomes.size();
  s.nearLimit = std::max(5.0 * EllipseScale(0.95) * predicted.sigma.semiMajor, 1000.0);
  const double inside = EllipseScale(0.95) * EllipseScale(0.95);
  std::vector<double> distances;
  double squares = 0.0;
  std::uint64_t insideCount = 0;
  for (const TrialOutcome& t : outcomes) {
    if (!t.hasCandidate) continue;
    if (MahalanobisSquared(predicted.plane, t.east, t.north) <= inside) ++insideCount;
    const double d = std::hypot(t.east, t.north);
    if (!(d <= s.nearLimit)) continue;
    distances.push_back(d);
    squares += d * d;
    s.meanEast += t.east;
    s.meanNorth += t.north;
  }
  s.near = distances.size();
  s.withoutFixNearTruth = s.trials - s.near;
  if (s.near > 0) {
    const double n = static_cast<double>(s.near);
    s.rms = std::sqrt(squares / n);
    s.meanEast /= n;
    s.meanNorth /= n;
  }
  std::sort(distances.begin(), distances.end());
  s.cep50 = NearestRank(distances, 0.5);
  s.cep95 = NearestRank(distances, 0.95);
  s.inside95 = s.trials > 0 ? static_cast<double>(insideCount) / s.trials : 0.0;
  return s;
}

}  // namespace tuka_tool

// The figures of a Monte Carlo run, beside those the first-order error
// predicts, gathered trial by trial in bounded memory.
#pragma once

#include <cstdint>
#include <vector>

#include "error/predicted_error.h"
#include "runs/monte_carlo.h"
#include "runs/nearest_rank_quantiles.h"

namespace tuka_tool {

struct MonteCarloSummary {
  std::uint64_t trials = 0;
  // A trial has a fix near the truth when its nearest candidate lies within
  // `nearLimit` of it: 5 predicted 95 % semi-major axes, and at least 1 km.
  double nearLimit = 0.0;  // m
  std::uint64_t near = 0;
  std::uint64_t withoutFixNearTruth = 0;  // trials - near
  // Over the trials with a fix near the truth: horizontal error (m), its
  // root mean square, its median and 95th percentile (nearest rank; see
  // NearestRankQuantiles for runs of more than a million such trials).
  double rms = 0.0;
  double cep50 = 0.0;
  double cep95 = 0.0;
  double meanEast = 0.0;   // m, the bias
  double meanNorth = 0.0;  // m
  // Share of all trials whose fix lies inside the predicted 95 % ellipse
  // about the truth (a trial without a fix counts as outside).
  double inside95 = 0.0;
};

// Takes the outcomes one at a time, in trial order, and keeps only running
// sums and the quantiles' bounded store.
class MonteCarloAccumulator {
 public:
  explicit MonteCarloAccumulator(const PredictedError& predicted);
  void Add(const TrialOutcome& outcome);
  MonteCarloSummary Summary() const;
  double NearLimit() const { return nearLimit_; }  // m

 private:
  PredictedError predicted_;
  double nearLimit_;
  std::uint64_t trials_ = 0;
  std::uint64_t inside_ = 0;
  double squares_ = 0.0;
  double east_ = 0.0;
  double north_ = 0.0;
  NearestRankQuantiles distances_;
};

// The summary of outcomes already gathered.
MonteCarloSummary Summarise(const std::vector<TrialOutcome>& outcomes,
                            const PredictedError& predicted);

}  // namespace tuka_tool

/*
 * Runs noisy copies of one exact scenario through the fix and records where the nearest candidate
 * lands relative to the truth. What the trials have in common, the local frame and perhaps the
 * auto window, is prepared once; then each block is filled in parallel and handed to the consumer
 * before the next begins. The scenario must have a truth, since the frame and the distances are
 * taken from it.
 */
#include "runs/monte_carlo.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "fix/run_fix.h"
#include "fix/scenario_windows.h"
#include "geodetic_conversion.h"
#include "model/geodesic_distance.h"
#include "model/local_frame.h"
#include "model/perturb_scenario.h"
#include "random/gaussian_noise.h"
#include "runs/parallel_indices.h"
#include "runs/trial_seed.h"

namespace tuka_tool {
namespace {

// Without a usable candidate the offsets stay 0, which would read as a perfect fix, so callers
// must check hasCandidate first.
TrialOutcome RunTrial(const Scenario& exact, const NoiseSettings& noise, const WindowChoice& window,
                      const SharedAutoWindow* shared, const LocalFrame& frame,
                      std::uint64_t index) {
  Scenario trial = exact;
  GaussianNoise draws = MakeGaussianNoise(TrialSeed(noise.seed, index));
  PerturbScenario(trial, noise, true, draws);
  const FixOutcome fix = RunFixForCandidates(trial, window, shared);
  TrialOutcome outcome;
  double best = 0.0;
  for (const GeoPoint* c : {&fix.result.fix1, &fix.result.fix2}) {
    if (!IsCandidate(*c) || !std::isfinite(c->lon) || !std::isfinite(c->lat)) continue;
    const double distance = GeodesicDistance(*c, *exact.truth);
    if (!std::isfinite(distance)) continue;
    // The first usable candidate is taken whatever its distance, so the initial best of 0 is never
    // compared. On a tie fix1 stays.
    if (!outcome.hasCandidate || distance < best) {
      outcome.hasCandidate = true;
      outcome.nearest = *c;
      best = distance;
    }
  }
  if (outcome.hasCandidate) {
    const EastNorth offset = EastNorthOf(frame, tuka::GeodeticToEcef(outcome.nearest));
    outcome.east = offset.east;
    outcome.north = offset.north;
  }
  return outcome;
}

}  // namespace

void RunTrialsInBlocks(const Scenario& exact, const NoiseSettings& noise,
                       const WindowChoice& window, std::uint64_t trials, unsigned threads,
                       const TrialBlockConsumer& consume, const TrialProgress& progress) {
  const LocalFrame frame = LocalFrameAt(*exact.truth);
  // Trials whose noise leaves the satellite states alone share the exact
  // scenario's auto window; the others find their own.
  std::optional<SharedAutoWindow> shared;
  if (window.mode == WindowMode::Auto) {
    shared = ShareAutoWindow(exact, noise.position == 0.0 && noise.velocity == 0.0);
  }
  // Null in the other window modes; otherwise it points into `shared`, which outlives the workers.
  const SharedAutoWindow* const sharedWindow = shared ? &*shared : nullptr;
  std::vector<TrialOutcome> block;
  for (std::uint64_t first = 0; first < trials; first += TRIAL_BLOCK) {
    // The last block may be shorter: 100000 trials run as 65536 and 34464. With no trials, consume
    // isn't called.
    block.assign(std::min(TRIAL_BLOCK, trials - first), TrialOutcome{});
    ForEachIndexInParallel(
        block.size(), threads,
        [&](std::size_t i) {
          // The seed follows the index in the whole run, not in the block, and each call writes
          // only its own element.
          block[i] = RunTrial(exact, noise, window, sharedWindow, frame, first + i);
        },
        progress ? [&](std::size_t done) { progress(first + done); }
                 : std::function<void(std::size_t)>());
    // The vector is refilled for the next block, so a consumer must copy what it wants to keep.
    consume(first, block);
  }
}

std::vector<TrialOutcome> RunTrials(const Scenario& exact, const NoiseSettings& noise,
                                    const WindowChoice& window, std::uint64_t trials,
                                    unsigned threads, const TrialProgress& progress) {
  std::vector<TrialOutcome> outcomes;
  RunTrialsInBlocks(
      exact, noise, window, trials, threads,
      [&outcomes](std::uint64_t, const std::vector<TrialOutcome>& block) {
        // Blocks arrive in order, so outcomes[i] is trial i.
        outcomes.insert(outcomes.end(), block.begin(), block.end());
      },
      progress);
  return outcomes;
}

}  // namespace tuka_tool

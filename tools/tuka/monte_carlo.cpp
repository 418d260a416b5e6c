/*
 * Repeats the fix on noisy copies of an exact scenario, spread over worker threads. Workers claim
 * trial indices from a shared counter and write each outcome to its own slot, so the results need
 * no lock. A trial's seed comes from the noise seed and its index, not from the thread that runs
 * it. The truth must be present: it gives the local frame and the distance that picks the nearest
 * candidate.
 */
#include "monte_carlo.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <exception>
#include <mutex>
#include <thread>

#include "fix_report.h"
#include "gaussian_noise.h"
#include "geodetic_conversion.h"
#include "local_frame.h"
#include "perturb_scenario.h"
#include "run_fix.h"
#include "trial_seed.h"

namespace tuka_tool {
namespace {

TrialOutcome RunTrial(const Scenario& exact, const NoiseSettings& noise, const LocalFrame& frame,
                      std::uint64_t index) {
  Scenario trial = exact;
  GaussianNoise draws = MakeGaussianNoise(TrialSeed(noise.seed, index));
  PerturbScenario(trial, noise, true, draws);
  const FixOutcome fix = RunFix(trial);
  TrialOutcome outcome;
  double best = 0.0;
  for (const GeoPoint* c : {&fix.result.fix1, &fix.result.fix2}) {
    if (!IsCandidate(*c) || !std::isfinite(c->lon) || !std::isfinite(c->lat)) continue;
    const double distance = DistanceBetween(*c, *exact.truth);
    if (!std::isfinite(distance)) continue;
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

std::vector<TrialOutcome> RunTrials(const Scenario& exact, const NoiseSettings& noise,
                                    std::uint64_t trials, unsigned threads,
                                    const TrialProgress& progress) {
  std::vector<TrialOutcome> outcomes(trials);
  const LocalFrame frame = LocalFrameAt(*exact.truth);
  std::atomic<std::uint64_t> next{0};
  std::atomic<std::uint64_t> done{0};
  std::atomic<bool> failed{false};
  std::exception_ptr failure;
  std::mutex failureMutex;
  const auto work = [&] {
    try {
      // The atomic increment gives each index to one worker only. A failure elsewhere is noticed
      // here, between trials, so a trial already running is finished first.
      for (std::uint64_t i = next++; i < trials && !failed; i = next++) {
        outcomes[i] = RunTrial(exact, noise, frame, i);
        ++done;
      }
    } catch (...) {
      const std::lock_guard<std::mutex> lock(failureMutex);
      // Only the first exception is kept; it reaches the caller after the joins.
      if (!failure) failure = std::current_exception();
      failed = true;
    }
  };
  std::vector<std::thread> workers;
  // At least one worker starts, even for 0 threads, and otherwise no more than there are trials: 8
  // threads and 3 trials give 3.
  const std::uint64_t count = std::max<std::uint64_t>(1, std::min<std::uint64_t>(threads, trials));
  for (std::uint64_t t = 0; t < count; ++t) workers.emplace_back(work);
  if (progress) {
    while (done < trials && !failed) {
      progress(done);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  for (std::thread& worker : workers) worker.join();
  // With the workers joined, failure can be read without the mutex.
  if (failure) std::rethrow_exception(failure);
  if (progress) progress(done);
  return outcomes;
}

}  // namespace tuka_tool

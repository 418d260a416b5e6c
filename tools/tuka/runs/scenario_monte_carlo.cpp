/*
 * Runs a scenario's Monte Carlo from checks to summary. The exact records are simulated once, the
 * error is predicted from them, and blocks of trial outcomes are fed to an accumulator whose near
 * limit comes from that prediction.
 */
#include "runs/scenario_monte_carlo.h"

#include <algorithm>

#include "io/format_text.h"
#include "io/input_error.h"
#include "model/simulate.h"

namespace tuka_tool {

ScenarioMonteCarlo RunScenarioMonteCarlo(Scenario& scenario, const std::string& file,
                                         const WindowChoice& window, std::uint64_t trials,
                                         unsigned threads, std::optional<std::uint64_t> seed,
                                         std::uint64_t sample_trials,
                                         const TrialProgress& progress) {
  if (!scenario.noise) {
    throw InputError(file + ": field \"noise\": missing (montecarlo needs the deviations)");
  }
  // Written into the caller's scenario, so the new seed remains there after the run and reaches
  // the trials through `noise` below.
  if (seed) scenario.noise->seed = *seed;
  CheckWindowChoice(file, scenario, window);
  // The noise is removed from a copy only: the simulation must be exact, while the prediction and
  // the trials still need the deviations.
  Scenario noiseFree = scenario;
  noiseFree.noise.reset();
  ScenarioMonteCarlo run;
  run.exact = Simulate(noiseFree);
  const NoiseSettings& noise = *scenario.noise;
  run.predicted = PredictError(run.exact, noise, *run.exact.truth);
  MonteCarloAccumulator accumulator(run.predicted);
  const auto consume = [&](std::uint64_t first, const std::vector<TrialOutcome>& block) {
    for (const TrialOutcome& t : block) accumulator.Add(t);
    // This test keeps the unsigned subtraction below from wrapping. With sample_trials 1500, a
    // block of 1000 starting at trial 1000 gives min(1000, 500) = 500 outcomes.
    if (first < sample_trials) {
      const std::size_t wanted = std::min<std::uint64_t>(block.size(), sample_trials - first);
      run.sample.insert(run.sample.end(), block.begin(), block.begin() + wanted);
    }
  };
  RunTrialsInBlocks(run.exact, noise, window, trials, threads, consume, progress);
  run.summary = accumulator.Summary();
  // Figures of no trial would be zeros that look like success.
  if (run.summary.near == 0) {
    throw InputError(
        Format("%s: no trial of %llu fixed within %.3f km of the truth (window %s): "
               "no figures; try a wider --window, or smaller deviations in \"noise\"",
               file.c_str(), static_cast<unsigned long long>(run.summary.trials),
               run.summary.nearLimit / 1000.0, WindowChoiceName(window).c_str()));
  }
  return run;
}

}  // namespace tuka_tool

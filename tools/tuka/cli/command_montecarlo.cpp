#include <algorithm>

#include "cli/commands.h"
#include "error/predicted_error.h"
#include "io/atomic_file.h"
#include "io/input_error.h"
#include "io/output_target.h"
#include "io/progress_bar.h"
#include "io/standard_streams.h"
#include "model/simulate.h"
#include "runs/monte_carlo.h"
#include "runs/monte_carlo_map.h"
#include "runs/monte_carlo_report.h"
#include "runs/monte_carlo_summary.h"
#include "scenario/parse_scenario.h"

namespace tuka_tool {

int RunMonteCarloCommand(const std::string& file, const MonteCarloOptions& options) {
  CheckOutputPaths({file}, {options.svg});
  const Scenario scenario = ReadScenario(file, ScenarioUse::Simulation);
  if (!scenario.noise) {
    throw InputError(file + ": field \"noise\": missing (montecarlo needs the deviations)");
  }
  Scenario noiseFree = scenario;
  noiseFree.noise.reset();
  const Scenario exact = Simulate(noiseFree);
  const NoiseSettings& noise = *scenario.noise;
  const PredictedError predicted = PredictError(exact, noise, *exact.truth);

  MonteCarloAccumulator accumulator(predicted);
  std::vector<TrialOutcome> sample;
  {
    ProgressBar bar(options.trials);
    TrialProgress progress = nullptr;
    if (bar.Active()) progress = [&bar](std::uint64_t done) { bar.Show(done); };
    const auto consume = [&](std::uint64_t first, const std::vector<TrialOutcome>& block) {
      for (const TrialOutcome& t : block) accumulator.Add(t);
      if (!options.svg.empty() && first < MAP_SAMPLE_TRIALS) {
        const std::size_t wanted = std::min<std::uint64_t>(block.size(), MAP_SAMPLE_TRIALS - first);
        sample.insert(sample.end(), block.begin(), block.begin() + wanted);
      }
    };
    RunTrialsInBlocks(exact, noise, options.trials, options.threads, consume, progress);
  }
  const MonteCarloSummary summary = accumulator.Summary();
  if (!options.svg.empty()) {
    WriteFileAtomically(
        options.svg, MonteCarloMapSvg(exact, predicted, sample, options.trials, summary.nearLimit));
  }
  WriteStandardOutput(MonteCarloTable(scenario, predicted, summary));
  return 0;
}

}  // namespace tuka_tool

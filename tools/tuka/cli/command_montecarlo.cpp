#include <iostream>

#include "cli/commands.h"
#include "error/predicted_error.h"
#include "fix/scenario_windows.h"
#include "io/format_text.h"
#include "io/input_error.h"
#include "io/progress_bar.h"
#include "model/simulate.h"
#include "runs/monte_carlo.h"
#include "runs/monte_carlo_map.h"
#include "runs/monte_carlo_report.h"
#include "runs/monte_carlo_summary.h"
#include "scenario/parse_scenario.h"

namespace tuka_tool {

int RunMonteCarloCommand(const std::string& file, const MonteCarloOptions& options) {
  Scenario scenario = ReadScenario(file, ScenarioUse::Simulation);
  if (!scenario.noise) {
    throw InputError(file + ": field \"noise\": missing (montecarlo needs the deviations)");
  }
  if (options.seed) scenario.noise->seed = *options.seed;
  CheckWindowChoice(file, scenario, options.window);
  Scenario noiseFree = scenario;
  noiseFree.noise.reset();
  const Scenario exact = Simulate(noiseFree);
  const NoiseSettings& noise = *scenario.noise;
  const PredictedError predicted = PredictError(exact, noise, *exact.truth);

  std::vector<TrialOutcome> outcomes;
  {
    ProgressBar bar(options.trials);
    TrialProgress progress = nullptr;
    if (bar.Active()) progress = [&bar](std::uint64_t done) { bar.Show(done); };
    outcomes = RunTrials(exact, noise, options.window, options.trials, options.threads, progress);
  }
  const MonteCarloSummary summary = Summarise(outcomes, predicted);
  // Figures of no trial would be zeros that look like success.
  if (summary.near == 0) {
    throw InputError(
        Format("%s: no trial of %llu fixed within %.3f km of the truth (window %s): "
               "no figures; try a wider --window, or smaller deviations in \"noise\"",
               file.c_str(), static_cast<unsigned long long>(summary.trials),
               summary.nearLimit / 1000.0, WindowChoiceName(options.window).c_str()));
  }
  if (!options.svg.empty()) {
    WriteMonteCarloMap(exact, predicted, outcomes, summary.nearLimit, options.svg);
  }
  std::cout << (options.json ? MonteCarloJson(scenario, options.window, predicted, summary)
                             : MonteCarloTable(scenario, options.window, predicted, summary));
  return 0;
}

}  // namespace tuka_tool

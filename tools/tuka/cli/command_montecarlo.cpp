#include <iostream>

#include "campaign/parse_campaign.h"
#include "cli/commands.h"
#include "error/predicted_error.h"
#include "io/input_error.h"
#include "io/progress_bar.h"
#include "io/read_text_file.h"
#include "model/simulate.h"
#include "runs/monte_carlo.h"
#include "runs/monte_carlo_map.h"
#include "runs/monte_carlo_report.h"
#include "runs/monte_carlo_summary.h"
#include "scenario/parse_scenario.h"

namespace tuka_tool {

int RunMonteCarloCommand(const std::string& file, const MonteCarloOptions& options) {
  const std::string text = ReadTextFile(file);
  if (IsCampaignText(text, file)) return RunCampaignMonteCarloCommand(file, text, options);
  const Scenario scenario = ParseScenario(text, file, ScenarioUse::Simulation);
  if (!scenario.noise) {
    throw InputError(file + ": field \"noise\": missing (montecarlo needs the deviations)");
  }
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
    outcomes = RunTrials(exact, noise, options.trials, options.threads, progress);
  }
  const MonteCarloSummary summary = Summarise(outcomes, predicted);
  if (!options.svg.empty()) {
    WriteMonteCarloMap(exact, predicted, outcomes, summary.nearLimit, options.svg);
  }
  std::cout << MonteCarloTable(scenario, predicted, summary);
  return 0;
}

}  // namespace tuka_tool

#include <cstdint>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "campaign/parse_campaign.h"
#include "cli/campaign_commands.h"
#include "cli/command_options.h"
#include "cli/commands.h"
#include "error/predicted_error.h"
#include "io/atomic_file.h"
#include "io/input_error.h"
#include "io/progress_bar.h"
#include "io/read_text_file.h"
#include "model/simulate.h"
#include "runs/monte_carlo.h"
#include "runs/monte_carlo_map.h"
#include "runs/monte_carlo_report.h"
#include "runs/monte_carlo_summary.h"
#include "runs/monte_carlo_web_map.h"
#include "scenario/parse_scenario.h"
#include "webmap/web_map_page.h"

namespace tuka_tool {
namespace {

struct MonteCarloArguments {
  std::string file;
  std::uint64_t trials = 1000;
  unsigned threads = 1;
  std::string svg;   // empty: no map
  std::string html;  // empty: no page
};

int RunMonteCarloCommand(const MonteCarloArguments& options) {
  const std::string& file = options.file;
  const std::string text = ReadTextFile(file);
  if (IsCampaignText(text, file)) {
    return RunCampaignMonteCarloCommand(file, text, options.trials, options.threads);
  }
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
  if (!options.html.empty()) {
    WriteFileAtomically(
        options.html, WebMapPage(MonteCarloWebMap(exact, predicted, outcomes, summary.nearLimit)));
  }
  std::cout << MonteCarloTable(scenario, predicted, summary);
  return 0;
}

}  // namespace

Command AddMonteCarloCommand(CLI::App& tuka) {
  const auto arguments = std::make_shared<MonteCarloArguments>();
  CLI::App* montecarlo = tuka.add_subcommand(
      "montecarlo",
      "Fix many noisy draws of the scenario's measurements and compare the errors with the "
      "predicted ellipse");
  montecarlo
      ->add_option("FILE", arguments->file,
                   "Scenario file with satellites, carriers, truth and noise")
      ->required();
  montecarlo->add_option("--trials", arguments->trials, "Number of trials")
      ->check(CLI::Range(std::uint64_t{1}, std::uint64_t{100000000}))
      ->capture_default_str();
  AddThreadsOption(*montecarlo, arguments->threads);
  montecarlo->add_option("--svg", arguments->svg, "Draw the trial fixes and the ellipse as SVG")
      ->type_name("FILE");
  AddHtmlOption(*montecarlo, arguments->html);
  montecarlo->footer(
      "Example:\n"
      "  tuka montecarlo examples/scenarios/two_satellites_measured.json --trials 4000");
  return {montecarlo, [arguments] { return RunMonteCarloCommand(*arguments); }};
}

}  // namespace tuka_tool

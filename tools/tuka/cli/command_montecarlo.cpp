/*
 * Registers the montecarlo subcommand and runs it: CLI11 fills one shared MonteCarloArguments, and
 * the returned action hands it to RunMonteCarloCommand. The input text is read once and decides
 * the path: a campaign goes to RunCampaignMonteCarloCommand, while a scenario is parsed, run over
 * the requested trials and turned into optional SVG and HTML maps plus a table or JSON. For a
 * scenario, output paths are checked twice before the trials start, and the results are handed
 * over in a single write at the end, so an exception during the run comes before that write.
 */
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "campaign/parse_campaign.h"
#include "cli/campaign_commands.h"
#include "cli/command_options.h"
#include "cli/commands.h"
#include "cli/option_values.h"
#include "cli/read_scenario_file.h"
#include "error/predicted_error.h"
#include "fix/scenario_windows.h"
#include "io/atomic_file.h"
#include "io/format_text.h"
#include "io/input_error.h"
#include "io/output_target.h"
#include "io/progress_bar.h"
#include "io/read_text_file.h"
#include "io/standard_streams.h"
#include "model/simulate.h"
#include "runs/monte_carlo.h"
#include "runs/monte_carlo_map.h"
#include "runs/monte_carlo_report.h"
#include "runs/monte_carlo_summary.h"
#include "runs/monte_carlo_web_map.h"
#include "runs/scenario_monte_carlo.h"
#include "scenario/parse_scenario.h"
#include "webmap/web_map_page.h"

namespace tuka_tool {
namespace {

// The most trials a run takes: 1e8 fixes, hours of work on many cores.
constexpr std::uint64_t MAX_TRIALS = 100000000;

// These initial values hold when an option is absent, and the help text of --trials prints its
// default from here. The exception is threads, which AddThreadsOption overwrites with the core
// count before parsing.
struct MonteCarloArguments {
  std::string file;
  std::uint64_t trials = 1000;
  unsigned threads = 1;
  std::string svg;                       // empty: no map
  std::string html;                      // empty: no page
  WindowChoice window = DEFAULT_WINDOW;  // the window each trial's fix scans
  std::optional<std::uint64_t> seed;     // replaces the file's noise.seed
  bool json = false;                     // print JSON instead of the table
};

int RunMonteCarloCommand(const MonteCarloArguments& options) {
  const std::string& file = options.file;
  // Only the input's own name is known at this point; the files a scenario refers to are checked
  // further down, once it is parsed.
  CheckOutputPaths({file}, {options.svg, options.html});
  const std::string text = ReadTextFile(file);
  if (IsCampaignText(text, file)) {
    return RunCampaignMonteCarloCommand(file, text, options.trials, options.threads, options.svg,
                                        options.html, options.window, options.json, options.seed);
  }
  Scenario scenario = ScenarioFromText(text, file, ScenarioUse::Simulation);
  // Checked before the trials, so that a map path clashing with one of the scenario's own input
  // files does not surface after hours of work.
  CheckOutputPaths(ScenarioInputFiles(scenario), {options.svg, options.html});
  // Declared outside the block because the results outlive the progress bar, which is destroyed at
  // the closing brace, before the report is written.
  ScenarioMonteCarlo run;
  {
    ProgressBar bar(options.trials);
    TrialProgress progress = nullptr;
    // The callback holds bar by reference, which is valid because the run returns before the block
    // ends. With an inactive bar, progress stays null.
    if (bar.Active()) progress = [&bar](std::uint64_t done) { bar.Show(done); };
    // Sampled outcomes serve only the maps: with neither --svg nor --html the run is asked for 0
    // of them, with either one for MAP_SAMPLE_TRIALS.
    const bool mapped = !options.svg.empty() || !options.html.empty();
    run = RunScenarioMonteCarlo(scenario, file, options.window, options.trials, options.threads,
                                options.seed, mapped ? MAP_SAMPLE_TRIALS : 0, progress);
  }
  const Scenario& exact = run.exact;
  const PredictedError& predicted = run.predicted;
  const MonteCarloSummary& summary = run.summary;
  const std::vector<TrialOutcome>& sample = run.sample;
  std::vector<OutputFile> maps;
  if (!options.svg.empty()) {
    maps.push_back({options.svg,
                    MonteCarloMapSvg(exact, predicted, sample, options.trials, summary.nearLimit)});
  }
  if (!options.html.empty()) {
    maps.push_back({options.html, WebMapPage(MonteCarloWebMap(exact, predicted, sample,
                                                              options.trials, summary.nearLimit))});
  }
  // The table or JSON is produced with or without maps, and maps is empty when no file was asked
  // for. Both reports are built as arguments, so an exception while building them comes before the
  // write.
  WriteRunOutputs(maps, options.json
                            ? MonteCarloJson(scenario, options.window, predicted, summary)
                            : MonteCarloTable(scenario, options.window, predicted, summary));
  return 0;
}

}  // namespace

Command AddMonteCarloCommand(CLI::App& tuka) {
  // Shared because CLI11 keeps references to these fields and uses them after this function has
  // returned; the captured copies of the pointer keep the struct alive until the action has run.
  const auto arguments = std::make_shared<MonteCarloArguments>();
  CLI::App* montecarlo = tuka.add_subcommand(
      "montecarlo",
      "Fix many noisy draws of the scenario's measurements and compare the errors with the "
      "predicted ellipse");
  montecarlo
      ->add_option("FILE", arguments->file,
                   "Scenario file with satellites, carriers, truth and noise")
      ->required()
      ->check(NonEmptyName());
  montecarlo
      ->add_option_function<std::string>(
          "--trials",
          [arguments](const std::string& text) {
            arguments->trials = ParseCount("--trials", text, 1, MAX_TRIALS);
          },
          "Number of trials, at most 1e8 (default: " + std::to_string(arguments->trials) + ")")
      ->type_name("N");
  AddThreadsOption(*montecarlo, arguments->threads);
  montecarlo->add_option("--svg", arguments->svg, "Draw the trial fixes and the ellipse as SVG")
      ->type_name("FILE")
      ->check(NonEmptyName());
  AddHtmlOption(*montecarlo, arguments->html);
  montecarlo->add_flag("--json", arguments->json, "Print the figures as JSON instead of a table");
  // The optional stays empty unless --seed is given, so an explicit seed of 0 differs from no seed
  // at all.
  montecarlo
      ->add_option_function<std::string>(
          "--seed",
          [arguments](const std::string& text) { arguments->seed = ParseSeed("--seed", text); },
          "Seed of the noise generator, in place of the file's noise.seed")
      ->type_name("N");
  AddWindowOption(*montecarlo, arguments->window);
  montecarlo->footer(
      "Example:\n"
      "  tuka montecarlo examples/scenarios/two_satellites_measured.json --trials 4000");
  return {montecarlo, [arguments] { return RunMonteCarloCommand(*arguments); }};
}

}  // namespace tuka_tool

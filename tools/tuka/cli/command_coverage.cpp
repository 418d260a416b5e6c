/*
 * Declares the coverage command and runs its study of a single scenario. Parsing the command line
 * fills a shared arguments object, and the returned action then reads the scenario, computes a
 * site list over the emitter grid and derives the table and the optional maps from that one list.
 * The scenario and paths are checked before the grid is run, and the outputs are written together
 * at the end.
 */
#include <memory>
#include <string>
#include <vector>

#include "campaign/parse_campaign.h"
#include "cli/command_options.h"
#include "cli/commands.h"
#include "cli/option_values.h"
#include "cli/read_scenario_file.h"
#include "fix/scenario_windows.h"
#include "io/atomic_file.h"
#include "io/input_error.h"
#include "io/output_target.h"
#include "io/progress_bar.h"
#include "io/read_text_file.h"
#include "io/standard_streams.h"
#include "runs/coverage_grid.h"
#include "runs/coverage_map.h"
#include "runs/coverage_report.h"
#include "runs/coverage_web_map.h"
#include "scenario/parse_scenario.h"
#include "webmap/web_map_page.h"

namespace tuka_tool {
namespace {

struct CoverageArguments {
  std::string file;
  double step = 3.0;     // degrees between emitters of the grid
  unsigned threads = 1;  // worker threads
  std::string svg;       // empty: no map
  std::string html;      // empty: no page
};

int RunCoverageCommand(const CoverageArguments& options) {
  const std::string& file = options.file;
  CheckOutputPaths({file}, {options.svg, options.html});
  const std::string text = ReadTextFile(file);
  // Tested on the raw text before the scenario parser sees it, so that a campaign gets this
  // message and not one about its fields.
  if (IsCampaignText(text, file))
    throw InputError(file +
                     ": a campaign file: coverage studies the geometry of one scenario; run it on "
                     "a scenario of one of the campaign's sets");
  const Scenario scenario = ScenarioFromText(text, file, ScenarioUse::Geometry);
  // The second check of the same outputs: the files a scenario itself reads are known only once it
  // is parsed, while the first check could cover just the scenario file.
  CheckOutputPaths(ScenarioInputFiles(scenario), {options.svg, options.html});
  CheckWindowChoice(file, scenario, WindowChoice{WindowMode::Auto, 0.0});
  std::vector<CoverageSite> sites;
  {
    // The grid is built here only for its size, the bar's total. It must use the same step as
    // RunCoverage, or the bar would end at the wrong count.
    ProgressBar bar(CoverageEmitters(scenario, options.step).size(), "emitters");
    CoverageProgress progress;
    // The second argument is ignored because the bar already has its total.
    if (bar.Active()) progress = [&bar](std::size_t done, std::size_t) { bar.Show(done); };
    sites = RunCoverage(scenario, options.step, options.threads, progress);
  }
  std::vector<OutputFile> maps;
  if (!options.svg.empty())
    maps.push_back({options.svg, CoverageSvg(scenario, options.step, sites)});
  if (!options.html.empty()) {
    maps.push_back({options.html, WebMapPage(CoverageWebMap(scenario, options.step, sites))});
  }
  WriteRunOutputs(maps, CoverageTable(scenario, options.step, sites));
  return 0;
}

}  // namespace

Command AddCoverageCommand(CLI::App& tuka) {
  // The options refer to fields of this object and are filled after this function has returned.
  // The returned action shares ownership, which keeps the object alive until the command runs.
  const auto arguments = std::make_shared<CoverageArguments>();
  CLI::App* coverage = tuka.add_subcommand(
      "coverage",
      "Fix emitters all over the region the satellites see, with exact measurements, in the "
      "specified and the auto window; print the share recovered by latitude band (with a noise "
      "block, also the predicted CEP95)");
  coverage
      ->add_option("FILE", arguments->file, "Scenario file with satellites, station and carriers")
      ->required()
      ->check(NonEmptyName());
  // NaN compares false with both ends of a range, so a range check alone would let it pass; hence
  // the finiteness check beside it.
  coverage->add_option("--step", arguments->step, "Degrees between the emitters of the grid")
      ->type_name("DEG")
      ->check(FiniteNumber())
      ->check(CLI::Range(0.25, 30.0))
      ->capture_default_str();
  AddThreadsOption(*coverage, arguments->threads);
  coverage->add_option("--svg", arguments->svg, "Draw the coverage as an SVG map")
      ->type_name("FILE")
      ->check(NonEmptyName());
  AddHtmlOption(*coverage, arguments->html);
  coverage->footer(
      "Example:\n"
      "  tuka coverage examples/scenarios/two_satellites.json --svg coverage.svg");
  return {coverage, [arguments] { return RunCoverageCommand(*arguments); }};
}

}  // namespace tuka_tool

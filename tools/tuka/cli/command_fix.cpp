/*
 * Registers the `fix` subcommand and runs it: one measured file is read once, then treated as a
 * campaign or as a single scenario according to its text. A campaign goes to
 * RunCampaignFixCommand, whose exit status is returned. A scenario is parsed, fixed, drawn if a
 * map was asked for, and written out with its report last.
 */
#include <memory>
#include <string>

#include "campaign/parse_campaign.h"
#include "campaign/scenario_fix_at_height.h"
#include "cli/campaign_commands.h"
#include "cli/command_options.h"
#include "cli/commands.h"
#include "cli/read_scenario_file.h"
#include "fix/run_fix.h"
#include "io/atomic_file.h"
#include "io/output_target.h"
#include "io/read_text_file.h"
#include "io/standard_streams.h"
#include "reports/fix_report.h"
#include "scenario/parse_scenario.h"
#include "webmap/map_files.h"

namespace tuka_tool {
namespace {

struct FixArguments {
  MeasuredFileArguments measured;
  FusionChoices fusion;
};

int RunFixCommand(const FixArguments& all) {
  const MeasuredFileArguments& arguments = all.measured;
  const std::string& file = arguments.file;
  const MapOutputs& maps = arguments.maps;
  // A map written over the input would destroy it, so the paths are compared before any work.
  CheckOutputPaths({file}, MapOutputPaths(maps));
  const std::string text = ReadTextFile(file);
  if (IsCampaignText(text, file)) {
    return RunCampaignFixCommand(file, text, arguments.json, maps, all.fusion, arguments.window);
  }
  // Whether the option applies is known only once the text is read, so argument parsing cannot
  // refuse it.
  if (all.fusion.dropOutliers)
    throw CLI::ValidationError("--drop-outliers",
                               "drops a campaign's measurements; a scenario has none to drop");
  const Scenario scenario = ScenarioFromText(text, file, ScenarioUse::Measured);
  // The scenario can name further input files, known only after parsing, hence this second check.
  CheckOutputPaths(ScenarioInputFiles(scenario), MapOutputPaths(maps));
  // The window is laid once; the maps draw the lines the fix traced.
  const FixOutcome fix = FixScenarioAtHeight(scenario, arguments.window, all.fusion.height, file);
  std::vector<OutputFile> files;
  // With no map path set, no scene is built and only the report is written.
  if (!maps.geojson.empty() || !maps.kml.empty() || !maps.svg.empty() || !maps.html.empty()) {
    files = MapAndPageFiles(BuildMapScene(scenario, fix.lines, &fix), scenario, maps);
  }
  WriteRunOutputs(files, arguments.json ? FixJson(scenario, fix) : FixTable(scenario, fix));
  return 0;
}

}  // namespace

Command AddFixCommand(CLI::App& tuka) {
  // Shared with the returned action, which reads the parsed options after this function has
  // returned.
  const auto arguments = std::make_shared<FixArguments>();
  CLI::App* fix = tuka.add_subcommand(
      "fix",
      "Fix the emitter: run the fix that fits the file and print the candidates; fuse every set "
      "of a campaign file into one fix");
  AddMeasuredFileOptions(*fix, arguments->measured, "Print the result as JSON instead of a table");
  AddFusionOptions(*fix, arguments->fusion);
  fix->footer(
      "Example:\n"
      "  tuka fix examples/scenarios/two_satellites_measured.json --geojson fix.geojson\n"
      "  tuka fix examples/campaigns/geo_drift_measured.json --svg campaign.svg");
  return {fix, [arguments] { return RunFixCommand(*arguments); }};
}

}  // namespace tuka_tool

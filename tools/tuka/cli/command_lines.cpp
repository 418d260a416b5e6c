/*
 * Registers the `lines` subcommand and runs it: a measured scenario is read, its lines of position
 * are traced, and the maps and the report are both made from that one trace. A campaign file is
 * refused with a pointer to `tuka fix`. Output paths are checked before the file is read and again
 * after parsing, ahead of the tracing.
 */
#include <memory>
#include <string>
#include <vector>

#include "campaign/parse_campaign.h"
#include "cli/command_options.h"
#include "cli/commands.h"
#include "cli/read_scenario_file.h"
#include "fix/trace_scenario_lines.h"
#include "io/atomic_file.h"
#include "io/input_error.h"
#include "io/output_target.h"
#include "io/read_text_file.h"
#include "io/standard_streams.h"
#include "reports/lines_report.h"
#include "scenario/parse_scenario.h"
#include "webmap/map_files.h"

namespace tuka_tool {
namespace {

int RunLinesCommand(const MeasuredFileArguments& arguments) {
  CheckOutputPaths({arguments.file}, MapOutputPaths(arguments.maps));
  const std::string text = ReadTextFile(arguments.file);
  if (IsCampaignText(text, arguments.file))
    throw InputError(arguments.file +
                     ": a campaign file: lines traces the lines of one scenario; `tuka fix " +
                     arguments.file + " --svg map.svg` draws a campaign's lines and fused fix");
  const Scenario scenario = ScenarioFromText(text, arguments.file, ScenarioUse::Measured);
  CheckOutputPaths(ScenarioInputFiles(scenario), MapOutputPaths(arguments.maps));
  const std::vector<TracedLine> lines =
      TraceScenarioLinesFor(scenario, arguments.window, arguments.file);
  // The null pointer stands where `fix` passes its outcome, as there is no fix to draw here.
  // Unlike `fix`, this builds the scene even when no map path is set.
  WriteRunOutputs(
      MapAndPageFiles(BuildMapScene(scenario, lines, nullptr), scenario, arguments.maps),
      arguments.json ? LinesJson(lines) : LinesTable(lines));
  return 0;
}

}  // namespace

Command AddLinesCommand(CLI::App& tuka) {
  // The action's copy of the pointer keeps the options alive until the command runs.
  const auto arguments = std::make_shared<MeasuredFileArguments>();
  CLI::App* lines = tuka.add_subcommand(
      "lines", "Trace the scenario's two lines of position and summarise or write them");
  AddMeasuredFileOptions(*lines, *arguments, "Print every sample as JSON instead of a summary");
  lines->footer(
      "Example:\n"
      "  tuka lines examples/scenarios/one_satellite_measured.json --svg lines.svg");
  return {lines, [arguments] { return RunLinesCommand(*arguments); }};
}

}  // namespace tuka_tool

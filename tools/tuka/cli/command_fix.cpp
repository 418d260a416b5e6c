#include <memory>
#include <string>

#include "cli/command_options.h"
#include "cli/commands.h"
#include "cli/read_scenario_file.h"
#include "fix/run_fix.h"
#include "io/output_target.h"
#include "io/standard_streams.h"
#include "reports/fix_report.h"
#include "scenario/parse_scenario.h"
#include "webmap/map_files.h"

namespace tuka_tool {
namespace {

int RunFixCommand(const MeasuredFileArguments& arguments) {
  const std::string& file = arguments.file;
  const MapOutputs& maps = arguments.maps;
  CheckOutputPaths({file}, MapOutputPaths(maps));
  const Scenario scenario = ReadScenarioFile(file, ScenarioUse::Measured);
  // The window is laid once; the maps draw the lines the fix traced.
  const FixOutcome fix = RunFixFor(scenario, arguments.window, file);
  if (!maps.geojson.empty() || !maps.kml.empty() || !maps.svg.empty() || !maps.html.empty()) {
    WriteMapFiles(BuildMapScene(scenario, fix.lines, &fix), scenario, maps);
  }
  WriteStandardOutput((arguments.json ? FixJson(scenario, fix) : FixTable(scenario, fix)));
  return 0;
}

}  // namespace

Command AddFixCommand(CLI::App& tuka) {
  const auto arguments = std::make_shared<MeasuredFileArguments>();
  CLI::App* fix = tuka.add_subcommand(
      "fix", "Fix the emitter: run the fix that fits the file and print the candidates");
  AddMeasuredFileOptions(*fix, *arguments, "Print the result as JSON instead of a table");
  fix->footer(
      "Example:\n"
      "  tuka fix examples/scenarios/two_satellites_measured.json --geojson fix.geojson");
  return {fix, [arguments] { return RunFixCommand(*arguments); }};
}

}  // namespace tuka_tool

#include <memory>
#include <string>
#include <vector>

#include "cli/command_options.h"
#include "cli/commands.h"
#include "cli/read_scenario_file.h"
#include "fix/trace_scenario_lines.h"
#include "io/output_target.h"
#include "io/standard_streams.h"
#include "reports/lines_report.h"
#include "scenario/parse_scenario.h"
#include "webmap/map_files.h"

namespace tuka_tool {
namespace {

int RunLinesCommand(const MeasuredFileArguments& arguments) {
  CheckOutputPaths({arguments.file}, MapOutputPaths(arguments.maps));
  const Scenario scenario = ReadScenarioFile(arguments.file, ScenarioUse::Measured);
  const std::vector<TracedLine> lines =
      TraceScenarioLinesFor(scenario, arguments.window, arguments.file);
  WriteMapFiles(BuildMapScene(scenario, lines, nullptr), scenario, arguments.maps);
  WriteStandardOutput((arguments.json ? LinesJson(lines) : LinesTable(lines)));
  return 0;
}

}  // namespace

Command AddLinesCommand(CLI::App& tuka) {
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

#include <iostream>
#include <memory>
#include <string>

#include "cli/command_options.h"
#include "cli/commands.h"
#include "fix/run_fix.h"
#include "fix/trace_scenario_lines.h"
#include "fix/windowed_fix.h"
#include "fix/windowed_lines.h"
#include "reports/fix_report.h"
#include "scenario/parse_scenario.h"

namespace tuka_tool {
namespace {

int RunFixCommand(const MeasuredFileArguments& arguments) {
  const std::string& file = arguments.file;
  const MapOutputs& maps = arguments.maps;
  const Scenario scenario = ReadScenario(file, ScenarioUse::Measured);
  CheckWindowChoice(file, scenario, arguments.window);
  const FixOutcome fix = RunFixFor(scenario, arguments.window);
  if (!maps.geojson.empty() || !maps.kml.empty() || !maps.svg.empty()) {
    WriteMapOutputs(
        BuildMapScene(scenario, TraceScenarioLinesFor(scenario, arguments.window), &fix), maps);
  }
  std::cout << (arguments.json ? FixJson(scenario, fix) : FixTable(scenario, fix));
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

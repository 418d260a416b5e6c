#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/command_options.h"
#include "cli/commands.h"
#include "fix/trace_scenario_lines.h"
#include "fix/windowed_lines.h"
#include "reports/lines_report.h"
#include "scenario/parse_scenario.h"

namespace tuka_tool {
namespace {

struct LinesArguments {
  std::string file;
  bool json = false;
  MapOutputs maps;
  WindowChoice window;
};

int RunLinesCommand(const LinesArguments& arguments) {
  const Scenario scenario = ReadScenario(arguments.file, ScenarioUse::Measured);
  CheckWindowChoice(arguments.file, scenario, arguments.window);
  const std::vector<TracedLine> lines = TraceScenarioLinesFor(scenario, arguments.window);
  WriteMapOutputs(BuildMapScene(scenario, lines, nullptr), arguments.maps);
  std::cout << (arguments.json ? LinesJson(lines) : LinesTable(lines));
  return 0;
}

}  // namespace

Command AddLinesCommand(CLI::App& tuka) {
  const auto arguments = std::make_shared<LinesArguments>();
  CLI::App* lines = tuka.add_subcommand(
      "lines", "Trace the scenario's two lines of position and summarise or write them");
  lines->add_option("FILE", arguments->file, "Scenario file with measured differences")->required();
  lines->add_flag("--json", arguments->json, "Print every sample as JSON instead of a summary");
  AddMapOptions(*lines, arguments->maps);
  AddWindowOption(*lines, arguments->window);
  lines->footer(
      "Example:\n"
      "  tuka lines examples/scenarios/one_satellite_measured.json --svg lines.svg");
  return {lines, [arguments] { return RunLinesCommand(*arguments); }};
}

}  // namespace tuka_tool

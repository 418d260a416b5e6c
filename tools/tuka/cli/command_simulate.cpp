#include <memory>
#include <string>

#include "campaign/parse_campaign.h"
#include "cli/campaign_commands.h"
#include "cli/commands.h"
#include "cli/option_values.h"
#include "cli/read_scenario_file.h"
#include "io/atomic_file.h"
#include "io/output_target.h"
#include "io/read_text_file.h"
#include "io/standard_streams.h"
#include "model/simulate.h"
#include "scenario/satellite_elements.h"
#include "scenario/scenario_json.h"

namespace tuka_tool {
namespace {

struct SimulateArguments {
  std::string file;
  std::string output;  // empty: standard output
};

int RunSimulateCommand(const SimulateArguments& arguments) {
  CheckOutputPaths({arguments.file}, {arguments.output});
  const std::string input = ReadTextFile(arguments.file);
  if (IsCampaignText(input, arguments.file)) {
    return RunCampaignSimulateCommand(arguments.file, input, arguments.output);
  }
  Scenario simulated = Simulate(ScenarioFromText(input, arguments.file, ScenarioUse::Simulation));
  // Element files stay found from where the result is written.
  RebaseTleFiles(simulated, arguments.output);
  const std::string text = ScenarioJson(simulated);
  if (arguments.output.empty()) {
    WriteStandardOutput(text);
  } else {
    WriteFileAtomically(arguments.output, text);
  }
  return 0;
}

}  // namespace

Command AddSimulateCommand(CLI::App& tuka) {
  const auto arguments = std::make_shared<SimulateArguments>();
  CLI::App* simulate = tuka.add_subcommand(
      "simulate",
      "Compute the measurements that the scenario's truth would produce; write the complete "
      "scenario");
  simulate
      ->add_option("FILE", arguments->file,
                   "Scenario or campaign file with satellites, carriers and truth")
      ->required()
      ->check(NonEmptyName());
  simulate->add_option("-o,--output", arguments->output, "Write to FILE instead of standard output")
      ->type_name("FILE")
      ->check(NonEmptyName());
  simulate->footer(
      "Example:\n"
      "  tuka simulate examples/scenarios/two_satellites.json -o measured.json\n"
      "  tuka fix measured.json");
  return {simulate, [arguments] { return RunSimulateCommand(*arguments); }};
}

}  // namespace tuka_tool

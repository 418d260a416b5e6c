#include <iostream>

#include "campaign/parse_campaign.h"
#include "cli/commands.h"
#include "io/atomic_file.h"
#include "io/read_text_file.h"
#include "model/simulate.h"
#include "scenario/parse_scenario.h"
#include "scenario/scenario_json.h"

namespace tuka_tool {

int RunSimulateCommand(const std::string& file, const std::string& output) {
  const std::string input = ReadTextFile(file);
  if (IsCampaignText(input, file)) return RunCampaignSimulateCommand(file, input, output);
  const std::string text =
      ScenarioJson(Simulate(ParseScenario(input, file, ScenarioUse::Simulation)));
  if (output.empty()) {
    std::cout << text;
  } else {
    WriteFileAtomically(output, text);
  }
  return 0;
}

}  // namespace tuka_tool

#include <iostream>

#include "campaign/parse_campaign.h"
#include "campaign/scenario_campaign.h"
#include "cli/commands.h"
#include "fix/run_fix.h"
#include "fix/trace_scenario_lines.h"
#include "fix/windowed_fix.h"
#include "fix/windowed_lines.h"
#include "io/read_text_file.h"
#include "reports/fix_report.h"
#include "scenario/parse_scenario.h"

namespace tuka_tool {

int RunFixCommand(const std::string& file, bool json, const MapOutputs& maps,
                  const WindowChoice& window, const FusionChoices& choices) {
  const std::string text = ReadTextFile(file);
  if (IsCampaignText(text, file)) return RunCampaignFixCommand(file, text, json, maps, choices);
  const Scenario scenario = ParseScenario(text, file, ScenarioUse::Measured);
  CheckWindowChoice(file, scenario, window);
  FixOutcome fix = RunFixFor(scenario, window);
  // The exports fix on the ellipsoid; the candidates then move to the height.
  if (choices.height && *choices.height != 0.0) {
    for (GeoPoint* c : {&fix.result.fix1, &fix.result.fix2}) {
      if (IsCandidate(*c)) *c = RefineAtHeight(scenario, *c, *choices.height);
    }
  }
  if (!maps.geojson.empty() || !maps.kml.empty() || !maps.svg.empty()) {
    WriteMapOutputs(BuildMapScene(scenario, TraceScenarioLinesFor(scenario, window), &fix), maps);
  }
  std::cout << (json ? FixJson(scenario, fix) : FixTable(scenario, fix));
  return 0;
}

}  // namespace tuka_tool

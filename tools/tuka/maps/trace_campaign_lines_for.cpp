/*
 * Flattens a campaign into one list of traced lines, in set order and then source order. A
 * scenario is traced anew for each source, and the line at `source.line` is kept under the
 * source's label.
 */
#include "maps/trace_campaign_lines_for.h"

#include "campaign/set_scenario.h"
#include "fix/trace_scenario_lines.h"

namespace tuka_tool {

std::vector<TracedLine> TraceCampaignLinesFor(const Campaign& campaign, const WindowChoice& choice,
                                              const std::string& file) {
  std::vector<TracedLine> lines;
  for (const MeasurementSet& set : campaign.sets) {
    for (const LineSource& source : SetLineSources(set)) {
      TracedLine line = TraceScenarioLinesFor(source.scenario, choice, file)[source.line];
      line.label = source.label;
      lines.push_back(std::move(line));
    }
  }
  return lines;
}

}  // namespace tuka_tool

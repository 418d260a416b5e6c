/*
 * Collects the lines of position of the sets that measure the unknown emitter, in set order, one
 * for each line source.
 */
#include "campaign/campaign_lines.h"

#include "campaign/set_scenario.h"

namespace tuka_tool {

std::vector<TracedLine> TraceCampaignLines(const Campaign& campaign) {
  std::vector<TracedLine> lines;
  for (const MeasurementSet& set : campaign.sets) {
    if (set.reference >= 0) continue;  // a reference emitter's lines cross at its place
    for (const LineSource& source : SetLineSources(set)) {
      // Tracing yields a scenario's lines together; the source's index picks its own.
      TracedLine line = TraceScenarioLines(source.scenario)[source.line];
      line.label = source.label;
      lines.push_back(std::move(line));
    }
  }
  return lines;
}

}  // namespace tuka_tool

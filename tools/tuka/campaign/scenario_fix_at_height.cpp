/*
 * Runs the ordinary fix, then, for a height that is given and not zero, refines both candidate
 * slots in place.
 */
#include "campaign/scenario_fix_at_height.h"

#include "campaign/scenario_campaign.h"

namespace tuka_tool {

FixOutcome FixScenarioAtHeight(const Scenario& scenario, const WindowChoice& window,
                               const std::optional<double>& height_m, const std::string& file) {
  FixOutcome fix = RunFixFor(scenario, window, file);
  if (height_m && *height_m != 0.0) {
    for (GeoPoint* c : {&fix.result.fix1, &fix.result.fix2}) {
      if (IsCandidate(*c)) *c = RefineAtHeight(scenario, *c, *height_m);
    }
    // Comes after the loop so that the check sees both slots as moved.
    CheckCandidates(scenario, *height_m, fix);
  }
  return fix;
}

}  // namespace tuka_tool

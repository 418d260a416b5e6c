/*
 * Builds the report's list of error sources by walking the sets in campaign order, each
 * contributing only the deviations and state errors that are not zero.
 */
#include "campaign/campaign_error_sources.h"

#include <algorithm>

namespace tuka_tool {

std::vector<std::string> CampaignErrorSources(const Campaign& campaign) {
  std::vector<std::string> sources = {"measurement"};
  // The whole text is the key, so satellites whose errors share one origin yield a single entry;
  // the linear search keeps the order met.
  const auto add = [&](const std::string& source) {
    if (std::find(sources.begin(), sources.end(), source) == sources.end())
      sources.push_back(source);
  };
  const auto add_state = [&](const StateError& error) {
    if (!IsZero(error)) add("ephemeris: " + error.origin);
  };
  for (const MeasurementSet& set : campaign.sets) {
    if (set.deviations.position > 0.0 || set.deviations.velocity > 0.0)
      add("ephemeris: set deviations");
    if (set.deviations.station > 0.0) add("station: set deviations");
    if (set.kind == SetKind::Pair) {
      add_state(set.pair.sat1Error);
      add_state(set.pair.sat2Error);
    } else {
      for (const Epoch& epoch : set.epochs.epochs) add_state(epoch.stateError);
    }
  }
  return sources;
}

}  // namespace tuka_tool

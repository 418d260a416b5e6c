/*
 * Finds the instant's text by the state's field name, the record's own before the file's, and
 * leaves the parsing to ParseUtcInstant.
 */
#include "scenario/state_instant.h"

#include "scenario/scenario_satellites.h"

namespace tuka_tool {

std::optional<UtcInstant> StateInstant(const Scenario& scenario, int k) {
  const auto record = scenario.satelliteElements.find(SatelliteName(scenario.setup, k));
  const std::string& own =
      record != scenario.satelliteElements.end() ? record->second.at : std::string();
  return ParseUtcInstant(own.empty() ? scenario.at : own);
}

}  // namespace tuka_tool

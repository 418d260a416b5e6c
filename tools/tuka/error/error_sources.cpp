/*
 * Builds the list by walking the noise deviations and then the state errors, leaving out zero
 * errors and repeated origins.
 */
#include "error/error_sources.h"

#include <algorithm>

namespace tuka_tool {

std::vector<std::string> ErrorSources(const Scenario& scenario, const NoiseSettings& noise) {
  std::vector<std::string> sources = {"measurement"};
  if (noise.position > 0.0 || noise.velocity > 0.0)
    sources.push_back("ephemeris: noise deviations");
  for (const auto& [field, error] : scenario.stateErrors) {
    if (IsZero(error)) continue;
    const std::string source = "ephemeris: " + error.origin;
    // States that share one origin give one entry, so the list stays short.
    if (std::find(sources.begin(), sources.end(), source) == sources.end())
      sources.push_back(source);
  }
  return sources;
}

}  // namespace tuka_tool

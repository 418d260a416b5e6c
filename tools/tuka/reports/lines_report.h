// What `tuka lines` prints: a summary of each traced line, or every sample
// as JSON.
#pragma once

#include <string>
#include <vector>

#include "fix/trace_scenario_lines.h"

namespace tuka_tool {

// Per line: what it is, its export, its window, its sample count, the
// latitudes it spans and how many branches it falls into.
std::string LinesTable(const std::vector<TracedLine>& lines);

// {"lines": [{"name", "export", "window", "samples": [{"lat", "lon1", "lon2"}]}]},
// with null for a missing longitude.
std::string LinesJson(const std::vector<TracedLine>& lines);

}  // namespace tuka_tool

// The cross-ambiguity surface around its peak as an SVG picture: the surface
// in tdoa x fdoa, with its two cuts through the peak beneath, and the
// measured figures. Analysts look at it to see whether the peak is clean.
#pragma once

#include <string>

#include "recordings/difference_measurement.h"

namespace tuka_tool {

// The picture's text; `title` (escaped here) names the recordings.
std::string AmbiguitySurfaceSvg(const DifferenceMeasurement& m, const std::string& title);

}  // namespace tuka_tool

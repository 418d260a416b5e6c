// The HTML map of a coverage run.
#pragma once

#include <vector>

#include "runs/coverage_grid.h"
#include "scenario/scenario.h"
#include "webmap/web_map.h"

namespace tuka_tool {

// The emitters' cells, `step` degrees square, coloured by outcome: for each
// window (specified, then auto, which starts hidden) one "coverageCell"
// feature per outcome, a MultiPolygon of its cells with a "cells" count and
// a popup of the shares. With them the specified and auto windows, the
// sub-satellite points, the reference station, the truth when given and the
// horizons, centred on the auto window, and a legend of the outcomes.
WebMap CoverageWebMap(const Scenario& scenario, double step,
                      const std::vector<CoverageSite>& sites);

}  // namespace tuka_tool

// The coverage of a scenario as an SVG image.
#pragma once

#include <string>
#include <vector>

#include "runs/coverage_grid.h"
#include "scenario/scenario.h"

namespace tuka_tool {

// Two equirectangular maps side by side, the specified window's results and
// the auto window's: each emitter a cell of the grid, coloured recovered,
// ambiguous or not recovered, over Natural Earth's land, with the specified
// window dashed, the sub-satellite points and the reference station, and a
// legend, and a scale bar on each. Where the sites have a predicted CEP95
// (the scenario gives noise), a third map below: the auto window's cells
// coloured by CEP95 class, with its legend. Longitudes run on past +-180
// where the region does.
std::string CoverageSvg(const Scenario& scenario, double step_deg,
                        const std::vector<CoverageSite>& sites);

}  // namespace tuka_tool

// What `tuka coverage` prints: the share of emitters recovered in each
// window, by band of latitude.
#pragma once

#include <string>
#include <vector>

#include "runs/coverage_grid.h"
#include "scenario/scenario.h"

namespace tuka_tool {

// Latitude bands of the table, degrees.
inline constexpr double COVERAGE_BAND = 10.0;

struct CoverageShares {
  std::size_t emitters = 0;
  std::size_t recovered = 0;  // ambiguous ones included
  std::size_t ambiguous = 0;
};

// Counts of `sites` for one of the two windows (`automatic` or not).
CoverageShares SharesOf(const std::vector<CoverageSite>& sites, bool automatic);

// A heading (scenario, grid step, the definitions), then one row per
// COVERAGE_BAND band of latitude holding emitters, north first: the number of
// emitters and, for the specified and the auto window, the percentage
// recovered and the percentage ambiguous; and a row for all of them. Where
// the sites have a predicted CEP95 (the scenario gives noise), the accuracy
// by band follows (CoverageAccuracyTable).
std::string CoverageTable(const Scenario& scenario, double step_deg,
                          const std::vector<CoverageSite>& sites);

}  // namespace tuka_tool

/*
 * Computes how well fixes work over a grid of emitters, writes the SVG map if a path was given,
 * and then prints the table.
 */
#include <iostream>

#include "atomic_file.h"
#include "commands.h"
#include "coverage_grid.h"
#include "coverage_map.h"
#include "coverage_report.h"
#include "parse_scenario.h"
#include "progress_bar.h"
#include "scenario_windows.h"

namespace tuka_tool {

int RunCoverageCommand(const std::string& file, const CoverageOptions& options) {
  const Scenario scenario = ReadScenario(file, ScenarioUse::Geometry);
  CheckWindowChoice(file, scenario, WindowChoice{WindowMode::Auto, 0.0});
  std::vector<CoverageSite> sites;
  {
    // The total comes from the same grid function that RunCoverage uses, so the bar ends at its
    // full count.
    ProgressBar bar(CoverageEmitters(scenario, options.step).size(), "emitters");
    CoverageProgress progress;
    // Left empty when the bar is inactive, which makes RunCoverage skip its reporting loop.
    if (bar.Active()) progress = [&bar](std::size_t done, std::size_t) { bar.Show(done); };
    sites = RunCoverage(scenario, options.step, options.threads, progress);
  }
  if (!options.svg.empty()) {
    WriteFileAtomically(options.svg, CoverageSvg(scenario, options.step, sites));
  }
  std::cout << CoverageTable(scenario, options.step, sites);
  return 0;
}

}  // namespace tuka_tool

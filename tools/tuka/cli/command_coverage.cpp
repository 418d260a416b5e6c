#include <iostream>

#include "cli/commands.h"
#include "fix/scenario_windows.h"
#include "io/atomic_file.h"
#include "io/progress_bar.h"
#include "runs/coverage_grid.h"
#include "runs/coverage_map.h"
#include "runs/coverage_report.h"
#include "scenario/parse_scenario.h"

namespace tuka_tool {

int RunCoverageCommand(const std::string& file, const CoverageOptions& options) {
  const Scenario scenario = ReadScenario(file, ScenarioUse::Geometry);
  CheckWindowChoice(file, scenario, WindowChoice{WindowMode::Auto, 0.0});
  std::vector<CoverageSite> sites;
  {
    ProgressBar bar(CoverageEmitters(scenario, options.step).size(), "emitters");
    CoverageProgress progress;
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

#include <iostream>
#include <thread>

#include "atomic_file.h"
#include "commands.h"
#include "coverage_grid.h"
#include "coverage_map.h"
#include "coverage_report.h"
#include "parse_scenario.h"
#include "progress_bar.h"

namespace tuka_tool {

int RunCoverageCommand(const std::string& file, const CoverageOptions& options) {
  const Scenario scenario = ReadScenario(file, ScenarioUse::Geometry);
  const unsigned threads =
      options.threads > 0 ? options.threads : std::max(1u, std::thread::hardware_concurrency());
  const std::vector<CoverageSite> sites =
      RunCoverage(scenario, options.step, threads, TerminalProgressBar("fixing"));
  if (!options.svg.empty())
    WriteFileAtomically(options.svg, CoverageSvg(scenario, options.step, sites));
  std::cout << CoverageTable(scenario, options.step, sites);
  return 0;
}

}  // namespace tuka_tool

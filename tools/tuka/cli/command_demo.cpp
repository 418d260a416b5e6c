#include <cstdio>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "cli/commands.h"
#include "fix/windowed_fix.h"
#include "fix/windowed_lines.h"
#include "io/atomic_file.h"
#include "io/input_error.h"
#include "model/simulate.h"
#include "reports/fix_report.h"
#include "scenario/demo_scenarios.h"
#include "scenario/parse_scenario.h"
#include "scenario/scenario_json.h"

namespace tuka_tool {
namespace {

std::string Measurements(const Scenario& s) {
  char buffer[256];
  if (s.setup == Setup::TwoSatellites) {
    std::snprintf(buffer, sizeof buffer,
                  "simulated  tdoaTarget %.9e s, fdoaTarget %.6f Hz\n"
                  "           tdoaRef    %.9e s, fdoaRef    %.6f Hz\n",
                  s.two.tdoaTarget, s.two.fdoaTarget, s.two.tdoaRef, s.two.fdoaRef);
  } else {
    std::snprintf(buffer, sizeof buffer, "simulated  fdoa01 %.6f Hz, fdoa02 %.6f Hz\n",
                  s.one.fdoa01, s.one.fdoa02);
  }
  return buffer;
}

}  // namespace

int RunDemoCommand(const std::string& directory, const WindowChoice& window) {
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (error) throw InputError(directory + ": cannot create the directory: " + error.message());

  bool first = true;
  for (const EmbeddedScenario& embedded : DemoScenarios()) {
    const std::string source = std::string("embedded ") + embedded.stem + ".json";
    const Scenario scenario =
        Simulate(ParseScenario(embedded.text, source, ScenarioUse::Simulation));
    const FixOutcome fix = RunFixFor(scenario, window);
    const std::string base = (std::filesystem::path(directory) / embedded.stem).string();
    WriteFileAtomically(base + ".json", ScenarioJson(scenario));
    const MapOutputs maps{base + ".geojson", base + ".kml", base + ".svg"};
    WriteMapOutputs(BuildMapScene(scenario, TraceScenarioLinesFor(scenario, window), &fix), maps);

    std::cout << (first ? "" : "\n") << FixHeading(scenario) << Measurements(scenario)
              << FixCandidates(scenario, fix) << "wrote      " << base
              << ".json (the simulated scenario)\n"
              << "           " << maps.geojson << ", " << maps.kml << ", " << maps.svg << "\n";
    first = false;
  }
  return 0;
}

}  // namespace tuka_tool

/*
 * Runs the embedded scenarios from simulation to maps and prints a report on each. For each
 * scenario the simulated measurements feed the fix, and the fix feeds the map scene and the
 * tables. Files and report text are gathered over the whole loop and handed over once after it.
 * The output names are worked out before the loop, so that they can be checked before any
 * simulation starts.
 */
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "cli/command_options.h"
#include "cli/commands.h"
#include "cli/option_values.h"
#include "cli/recordings_demo.h"
#include "fix/run_fix.h"
#include "io/atomic_file.h"
#include "io/input_error.h"
#include "io/output_target.h"
#include "io/standard_streams.h"
#include "maps/map_outputs.h"
#include "model/simulate.h"
#include "reports/fix_report.h"
#include "scenario/demo_scenarios.h"
#include "scenario/parse_scenario.h"
#include "scenario/scenario_json.h"
#include "webmap/map_files.h"

namespace tuka_tool {
namespace {

// The exponent form keeps ten significant digits however small the delay is: 0.00123 s prints as
// 1.230000000e-03. snprintf cuts the text at the buffer's size and still terminates it.
std::string Measurements(const TwoSatelliteMeasurements& m) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer,
                "simulated  tdoaTarget %.9e s, fdoaTarget %.6f Hz\n"
                "           tdoaRef    %.9e s, fdoaRef    %.6f Hz\n",
                m.tdoaTarget, m.fdoaTarget, m.tdoaRef, m.fdoaRef);
  return buffer;
}

// The overload for the one-satellite setup; the visitor in RunDemoCommand picks between the two by
// the type the scenario's setup holds.
std::string Measurements(const OneSatelliteMeasurements& m) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, "simulated  fdoa01 %.6f Hz, fdoa02 %.6f Hz\n", m.fdoa01,
                m.fdoa02);
  return buffer;
}

int RunDemoCommand(const std::string& directory, const WindowChoice& window, bool recordings,
                   unsigned threads) {
  // Every path is known before the work: each is checked first, and all
  // the files are put in place together once both scenarios are done.
  const std::vector<EmbeddedScenario> scenarios = DemoScenarios();
  // `bases[i]` belongs to `scenarios[i]`; the loop below relies on the two having the same order.
  std::vector<std::string> bases;
  std::vector<std::string> paths;
  for (const EmbeddedScenario& embedded : scenarios) {
    bases.push_back((std::filesystem::path(directory) / embedded.stem).string());
    // These extensions must stay in step with the names built in the loop below, or a file would
    // be written whose path was not checked.
    for (const char* extension : {".json", ".geojson", ".kml", ".svg", ".html"}) {
      paths.push_back(bases.back() + extension);
    }
  }
  std::error_code error;
  // The overload with an error code does not throw for a failure of the file system, so that it
  // can be reported as an InputError naming the directory. A directory that already exists is no
  // error.
  std::filesystem::create_directories(directory, error);
  if (error) throw InputError(directory + ": cannot create the directory: " + error.message());
  // The input list is empty because the scenarios are embedded and not read from files.
  CheckOutputPaths({}, paths);

  std::vector<OutputFile> files;
  std::string report;
  for (std::size_t i = 0; i < scenarios.size(); ++i) {
    const EmbeddedScenario& embedded = scenarios[i];
    // Stands in the parser's call where the name of a scenario file would.
    const std::string source = std::string("embedded ") + embedded.stem + ".json";
    const Scenario scenario =
        Simulate(ParseScenario(embedded.text, source, ScenarioUse::Simulation));
    // The fix works from the simulated scenario, the same one that is written as JSON, so the file
    // and the printed table belong together.
    const FixOutcome fix = RunFixFor(scenario, window);
    const std::string& base = bases[i];
    files.push_back({base + ".json", ScenarioJson(scenario)});
    const MapOutputs maps{base + ".geojson", base + ".kml", base + ".svg", base + ".html"};
    for (OutputFile& map :
         MapAndPageFiles(BuildMapScene(scenario, fix.lines, &fix), scenario, maps)) {
      files.push_back(std::move(map));
    }
    // The newline goes before each report but the first, which leaves a blank line between
    // scenarios and none at the end.
    report += (i == 0 ? "" : "\n") + FixHeading(scenario) +
              std::visit([](const auto& m) { return Measurements(m); }, scenario.setup) +
              FixCandidates(scenario, fix) + "wrote      " + base +
              ".json (the simulated scenario)\n" + "           " + maps.geojson + ", " + maps.kml +
              ", " + maps.svg + ", " + maps.html + "\n";
    // Takes the same file list, so it has to run before the list is handed over for writing.
    if (recordings) report += RecordingsDemo(scenario, base, threads, files);
  }
  WriteRunOutputs(files, report);
  return 0;
}

}  // namespace

Command AddDemoCommand(CLI::App& tuka) {
  struct DemoArguments {
    std::string directory = "tuka-demo";
    WindowChoice window = DEFAULT_WINDOW;
    bool recordings = false;
    unsigned threads = 1;
  };
  // Shared with the returned action, because the options write into it only when the command line
  // is parsed, after this function has returned.
  const auto arguments = std::make_shared<DemoArguments>();
  CLI::App* demo = tuka.add_subcommand(
      "demo", "Simulate, fix and draw the two embedded scenarios; print both tables");
  demo->add_option("--out", arguments->directory, "Directory for the files it writes")
      ->type_name("DIR")
      ->check(NonEmptyName())
      ->capture_default_str();
  AddWindowOption(*demo, arguments->window);
  demo->add_flag("--recordings", arguments->recordings,
                 "Also start from IQ recordings: write the truth's, measure them (tuka measure), "
                 "fix and draw");
  AddThreadsOption(*demo, arguments->threads);
  demo->footer("Example:\n  tuka demo --out /tmp/tuka-demo --recordings");
  return {demo, [arguments] {
            return RunDemoCommand(arguments->directory, arguments->window, arguments->recordings,
                                  arguments->threads);
          }};
}

}  // namespace tuka_tool

// tuka: the command-line tool over DLL_TUKA. Scenario files in; fixes, lines
// of position and maps out. Exit status 0 on success, 1 for bad input (or an
// output that cannot be written), 2 for a usage error.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdint>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>

#include "cli/commands.h"
#include "io/input_error.h"

namespace {

// --window auto|specified|DEG, checked as it is parsed (a bad value is a
// usage error).
void AddWindowOption(CLI::App& command, tuka_tool::WindowChoice& window) {
  command
      .add_option_function<std::string>(
          "--window",
          [&window](const std::string& text) {
            try {
              window = tuka_tool::ParseWindowChoice(text);
            } catch (const std::invalid_argument& e) {
              throw CLI::ValidationError(e.what());
            }
          },
          "Window to scan: specified (the exports' +-30 degrees, the default), auto (the region "
          "the satellites see above the horizon) or a half-width in degrees")
      ->type_name("auto|specified|DEG");
}

void AddMapOptions(CLI::App& command, tuka_tool::MapOutputs& maps) {
  command.add_option("--geojson", maps.geojson, "Write the map as GeoJSON (RFC 7946)")
      ->type_name("FILE");
  command.add_option("--kml", maps.kml, "Write the map as KML, for Google Earth")
      ->type_name("FILE");
  command.add_option("--svg", maps.svg, "Draw the map as an SVG image")->type_name("FILE");
}

// Worker threads of a command that runs many fixes; all cores by default.
void AddThreadsOption(CLI::App& command, unsigned& threads) {
  threads = std::max(1u, std::thread::hardware_concurrency());
  command.add_option("--threads", threads, "Worker threads (default: all cores)")
      ->check(CLI::Range(1u, 1024u))
      ->capture_default_str();
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "Locates a radio emitter from satellite time and frequency differences with DLL_TUKA.\n"
      "Scenario files are JSON; see docs/scenario-format.md. Campaign files fuse many sets; see\n"
      "docs/campaign-format.md.",
      "tuka"};
  app.set_version_flag("--version", "tuka " TUKA_VERSION);
  app.require_subcommand(1);
  app.footer(
      "Examples:\n"
      "  tuka demo --out tuka-demo\n"
      "  tuka fix examples/scenarios/two_satellites_measured.json --svg map.svg\n"
      "Exit status: 0 success, 1 bad input or unwritable output, 2 usage error.");

  std::string file;
  bool json = false;
  tuka_tool::MapOutputs maps;
  std::string output;
  std::string directory = "tuka-demo";
  tuka_tool::WindowChoice window;

  CLI::App* fix = app.add_subcommand(
      "fix", "Fix the emitter: run the fix that fits the file and print the candidates");
  fix->add_option("FILE", file,
                  "Scenario file with measured differences, or a campaign file (with \"sets\")")
      ->required();
  fix->add_flag("--json", json, "Print the result as JSON instead of a table");
  AddMapOptions(*fix, maps);
  AddWindowOption(*fix, window);
  tuka_tool::FusionChoices fusion;
  fix->add_option("--height", fusion.height,
                  "Emitter height above the ellipsoid (not the sea), m: the exports fix at 0, "
                  "the tool then moves the candidates to it (a campaign: overrides its height)")
      ->type_name("M")
      ->check(CLI::Range(-1.0e4, 1.0e5));
  fix->add_option("--outlier-threshold", fusion.outlierThreshold,
                  "Campaign: flag measurements whose normalised residual exceeds this")
      ->type_name("T")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  fix->add_flag("--drop-outliers", fusion.dropOutliers,
                "Campaign: refit once without the flagged measurements, naming them");
  fix->footer(
      "Example:\n"
      "  tuka fix examples/scenarios/two_satellites_measured.json --geojson fix.geojson\n"
      "  tuka fix examples/campaigns/geo_drift_measured.json --svg campaign.svg");

  CLI::App* lines = app.add_subcommand(
      "lines", "Trace the scenario's two lines of position and summarise or write them");
  lines->add_option("FILE", file, "Scenario file with measured differences")->required();
  lines->add_flag("--json", json, "Print every sample as JSON instead of a summary");
  AddMapOptions(*lines, maps);
  AddWindowOption(*lines, window);
  lines->footer(
      "Example:\n"
      "  tuka lines examples/scenarios/one_satellite_measured.json --svg lines.svg");

  CLI::App* simulate = app.add_subcommand(
      "simulate",
      "Compute the measurements that the scenario's truth would produce; write the complete "
      "scenario");
  simulate->add_option("FILE", file, "Scenario file with satellites, carriers and truth")
      ->required();
  simulate->add_option("-o,--output", output, "Write to FILE instead of standard output")
      ->type_name("FILE");
  simulate->footer(
      "Example:\n"
      "  tuka simulate examples/scenarios/two_satellites.json -o measured.json\n"
      "  tuka fix measured.json");

  tuka_tool::MonteCarloOptions monteCarlo;
  CLI::App* montecarlo = app.add_subcommand(
      "montecarlo",
      "Fix many noisy draws of the scenario's measurements and compare the errors with the "
      "predicted ellipse");
  montecarlo->add_option("FILE", file, "Scenario file with satellites, carriers, truth and noise")
      ->required();
  montecarlo->add_option("--trials", monteCarlo.trials, "Number of trials")
      ->check(CLI::Range(std::uint64_t{1}, std::uint64_t{100000000}))
      ->capture_default_str();
  AddThreadsOption(*montecarlo, monteCarlo.threads);
  montecarlo->add_option("--svg", monteCarlo.svg, "Draw the trial fixes and the ellipse as SVG")
      ->type_name("FILE");
  montecarlo->footer(
      "Example:\n"
      "  tuka montecarlo examples/scenarios/two_satellites_measured.json --trials 4000");

  tuka_tool::CoverageOptions coverageOptions;
  CLI::App* coverage = app.add_subcommand(
      "coverage",
      "Fix emitters all over the region the satellites see, with exact measurements, in the "
      "specified and the auto window; print the share recovered by latitude band");
  coverage->add_option("FILE", file, "Scenario file with satellites, station and carriers")
      ->required();
  coverage->add_option("--step", coverageOptions.step, "Degrees between the emitters of the grid")
      ->type_name("DEG")
      ->check(CLI::Range(0.25, 30.0))
      ->capture_default_str();
  AddThreadsOption(*coverage, coverageOptions.threads);
  coverage->add_option("--svg", coverageOptions.svg, "Draw the coverage as an SVG map")
      ->type_name("FILE");
  coverage->footer(
      "Example:\n"
      "  tuka coverage examples/scenarios/two_satellites.json --svg coverage.svg");

  CLI::App* demo = app.add_subcommand(
      "demo", "Simulate, fix and draw the two embedded scenarios; print both tables");
  demo->add_option("--out", directory, "Directory for the files it writes")
      ->type_name("DIR")
      ->capture_default_str();
  demo->footer("Example:\n  tuka demo --out /tmp/tuka-demo");

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return 2;
  }

  try {
    if (fix->parsed()) return tuka_tool::RunFixCommand(file, json, maps, window, fusion);
    if (lines->parsed()) return tuka_tool::RunLinesCommand(file, json, maps, window);
    if (simulate->parsed()) return tuka_tool::RunSimulateCommand(file, output);
    if (montecarlo->parsed()) return tuka_tool::RunMonteCarloCommand(file, monteCarlo);
    if (coverage->parsed()) return tuka_tool::RunCoverageCommand(file, coverageOptions);
    return tuka_tool::RunDemoCommand(directory);
  } catch (const tuka_tool::InputError& e) {
    std::cout.flush();
    std::cerr << "tuka: " << e.what() << "\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "tuka: " << e.what() << "\n";
    return 1;
  }
}

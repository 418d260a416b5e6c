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
#include "cli/option_values.h"
#include "io/input_error.h"
#include "io/standard_streams.h"
#include "io/terminal_text.h"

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
      ->type_name("FILE")
      ->check(tuka_tool::NonEmptyName());
  command.add_option("--kml", maps.kml, "Write the map as KML, for Google Earth")
      ->type_name("FILE")
      ->check(tuka_tool::NonEmptyName());
  command.add_option("--svg", maps.svg, "Draw the map as an SVG image")
      ->type_name("FILE")
      ->check(tuka_tool::NonEmptyName());
}

// Worker threads of a command that runs many fixes; all cores by default.
void AddThreadsOption(CLI::App& command, unsigned& threads) {
  threads = std::max(1u, std::thread::hardware_concurrency());
  command.add_option("--threads", threads, "Worker threads (default: all cores)")
      ->check(CLI::Range(1u, 1024u))
      ->capture_default_str();
}

// Whether `name` is one of the app's subcommands.
bool IsSubcommand(const CLI::App& app, const std::string& name) {
  for (const CLI::App* command : app.get_subcommands({})) {
    if (command->check_name(name)) return true;
  }
  return false;
}

// CLI11 says only that an argument was not expected; a mistyped command
// deserves its name and the list.
int UnknownCommand(const CLI::App& app, const std::string& name) {
  std::string names;
  for (const CLI::App* command : app.get_subcommands({})) {
    names += (names.empty() ? "" : ", ") + command->get_name();
  }
  std::cerr << "tuka: unknown command \"" << tuka_tool::TerminalText(name)
            << "\" (commands: " << names << ")\nRun with --help for more information.\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  tuka_tool::OccupyClosedStandardStreams();
  CLI::App app{
      "Locates a radio emitter from satellite time and frequency differences with DLL_TUKA.\n"
      "Scenario files are JSON; see docs/scenario-format.md.",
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
  fix->add_option("FILE", file, "Scenario file with measured differences")
      ->required()
      ->check(tuka_tool::NonEmptyName());
  fix->add_flag("--json", json, "Print the result as JSON instead of a table");
  AddMapOptions(*fix, maps);
  AddWindowOption(*fix, window);
  fix->footer(
      "Example:\n"
      "  tuka fix examples/scenarios/two_satellites_measured.json --geojson fix.geojson");

  CLI::App* lines = app.add_subcommand(
      "lines", "Trace the scenario's two lines of position and summarise or write them");
  lines->add_option("FILE", file, "Scenario file with measured differences")
      ->required()
      ->check(tuka_tool::NonEmptyName());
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
      ->type_name("FILE")
      ->check(tuka_tool::NonEmptyName());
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
  montecarlo
      ->add_option_function<std::string>(
          "--trials",
          [&monteCarlo](const std::string& text) {
            monteCarlo.trials =
                tuka_tool::ParseCount("--trials", text, 1, tuka_tool::MAX_MONTE_CARLO_TRIALS);
          },
          "Number of trials, at most 1e8 (default: " + std::to_string(monteCarlo.trials) + ")")
      ->type_name("N");
  AddThreadsOption(*montecarlo, monteCarlo.threads);
  montecarlo->add_option("--svg", monteCarlo.svg, "Draw the trial fixes and the ellipse as SVG")
      ->type_name("FILE")
      ->check(tuka_tool::NonEmptyName());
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
      ->check(tuka_tool::FiniteNumber())
      ->check(CLI::Range(0.25, 30.0))
      ->capture_default_str();
  AddThreadsOption(*coverage, coverageOptions.threads);
  coverage->add_option("--svg", coverageOptions.svg, "Draw the coverage as an SVG map")
      ->type_name("FILE")
      ->check(tuka_tool::NonEmptyName());
  coverage->footer(
      "Example:\n"
      "  tuka coverage examples/scenarios/two_satellites.json --svg coverage.svg");

  CLI::App* demo = app.add_subcommand(
      "demo", "Simulate, fix and draw the two embedded scenarios; print both tables");
  demo->add_option("--out", directory, "Directory for the files it writes")
      ->type_name("DIR")
      ->check(tuka_tool::NonEmptyName())
      ->capture_default_str();
  demo->footer("Example:\n  tuka demo --out /tmp/tuka-demo");

  if (argc > 1 && argv[1][0] != '-' && !IsSubcommand(app, argv[1])) {
    return UnknownCommand(app, argv[1]);
  }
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
    int status = 0;
    if (fix->parsed()) {
      status = tuka_tool::RunFixCommand(file, json, maps, window);
    } else if (lines->parsed()) {
      status = tuka_tool::RunLinesCommand(file, json, maps, window);
    } else if (simulate->parsed()) {
      status = tuka_tool::RunSimulateCommand(file, output);
    } else if (montecarlo->parsed()) {
      status = tuka_tool::RunMonteCarloCommand(file, monteCarlo);
    } else if (coverage->parsed()) {
      status = tuka_tool::RunCoverageCommand(file, coverageOptions);
    } else {
      status = tuka_tool::RunDemoCommand(directory);
    }
    tuka_tool::FlushStandardOutput();
    return status;
  } catch (const std::exception& e) {
    std::cout.flush();
    std::cerr << "tuka: " << tuka_tool::TerminalText(e.what()) << "\n";
    return 1;
  }
}

// tuka: the command-line tool over DLL_TUKA. Scenario files in; fixes, lines
// of position and maps out. Exit status 0 on success, 1 for bad input (or an
// output that cannot be written), 2 for a usage error.
#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>

#include "cli/commands.h"
#include "io/input_error.h"

int main(int argc, char** argv) {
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
  const tuka_tool::Command commands[] = {
      tuka_tool::AddFixCommand(app),      tuka_tool::AddLinesCommand(app),
      tuka_tool::AddSimulateCommand(app), tuka_tool::AddMonteCarloCommand(app),
      tuka_tool::AddCoverageCommand(app), tuka_tool::AddDemoCommand(app)};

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
    for (const tuka_tool::Command& command : commands) {
      if (command.subcommand->parsed()) return command.run();
    }
    return 2;  // require_subcommand(1) leaves no way here
  } catch (const tuka_tool::InputError& e) {
    std::cout.flush();
    std::cerr << "tuka: " << e.what() << "\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "tuka: " << e.what() << "\n";
    return 1;
  }
}

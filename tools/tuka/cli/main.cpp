// tuka: the command-line tool over DLL_TUKA. Scenario files in; fixes, lines
// of position and maps out. Exit status 0 on success, 1 for bad input (or an
// output that cannot be written), 2 for a usage error.
#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "io/input_error.h"
#include "io/standard_streams.h"
#include "io/terminal_text.h"

namespace {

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
  const tuka_tool::Command commands[] = {
      tuka_tool::AddFixCommand(app),
      tuka_tool::AddLinesCommand(app),
      tuka_tool::AddSimulateCommand(app),
      tuka_tool::AddMonteCarloCommand(app),
      tuka_tool::AddCoverageCommand(app),
      tuka_tool::AddEphemerisCommand(app),
      tuka_tool::AddMeasureCommand(app),
      tuka_tool::AddPairsCommand(app),
      tuka_tool::AddDemoCommand(app),
      tuka_tool::AddReportCommand(app, std::vector<std::string>(argv, argv + argc))};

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
    // CLI11's own message, with the arguments it quotes shown, not obeyed.
    std::cerr << tuka_tool::TerminalText(e.what()) << "\nRun with --help for more information.\n";
    return 2;
  }

  try {
    for (const tuka_tool::Command& command : commands) {
      if (!command.subcommand->parsed()) continue;
      const int status = command.run();
      tuka_tool::FlushStandardOutput();
      return status;
    }
    return 2;  // require_subcommand(1) leaves no way here
  } catch (const CLI::ParseError& e) {
    // A usage error found once the options are weighed together (a size
    // that would not fit in memory, say): still the option's fault.
    std::cout.flush();
    std::cerr << tuka_tool::TerminalText(e.what()) << "\nRun with --help for more information.\n";
    return 2;
  } catch (const std::bad_alloc&) {
    // A last resort: sizes the options imply are checked first where the
    // tool can tell them; a search or span the machine cannot hold ends here.
    std::cout.flush();
    std::cerr << "tuka: out of memory: the run asked for more memory than the machine gives; try "
                 "a smaller search (--max-delay, --max-doppler) or a shorter span (--duration)\n";
    return 1;
  } catch (const std::length_error&) {
    std::cout.flush();
    std::cerr << "tuka: out of memory: the run asked for a size beyond what the machine can hold; "
                 "try a smaller search (--max-delay, --max-doppler) or a shorter span "
                 "(--duration)\n";
    return 1;
  } catch (const std::exception& e) {
    std::cout.flush();
    std::cerr << "tuka: " << tuka_tool::TerminalText(e.what()) << "\n";
    return 1;
  }
}

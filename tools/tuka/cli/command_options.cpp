/*
 * Attaches options shared by several subcommands, each function binding CLI11 to a variable the
 * caller owns. CLI11 writes through those references during parsing, after these functions have
 * returned, so the variables must outlive the parse. The helpers nest: AddMeasuredFileOptions
 * calls AddMapOptions, which calls AddHtmlOption, and CLI11 throws when a command adds the same
 * option name twice.
 */
#include "cli/command_options.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <thread>

#include "cli/option_values.h"

namespace tuka_tool {

// Without --window the callback does not run, so the default is whatever the caller put into
// window beforehand.
void AddWindowOption(CLI::App& command, WindowChoice& window) {
  command
      .add_option_function<std::string>(
          "--window",
          [&window](const std::string& text) {
            // CLI11 reports its own error types as usage errors; a plain std::invalid_argument
            // would leave the parse as an ordinary exception, so its message is wrapped again.
            try {
              window = ParseWindowChoice(text);
            } catch (const std::invalid_argument& e) {
              throw CLI::ValidationError(e.what());
            }
          },
          "Window to scan: auto (the default: the region every satellite sees above the "
          "horizon), specified (exactly what the DLL's exports scan and return: +-30 degrees "
          "around the sub-satellite points) or a half-width in degrees")
      ->type_name("auto|specified|DEG");
}

void AddMapOptions(CLI::App& command, MapOutputs& maps) {
  command.add_option("--geojson", maps.geojson, "Write the map as GeoJSON (RFC 7946)")
      ->type_name("FILE")
      ->check(NonEmptyName());
  command.add_option("--kml", maps.kml, "Write the map as KML, for Google Earth")
      ->type_name("FILE")
      ->check(NonEmptyName());
  command.add_option("--svg", maps.svg, "Draw the map as an SVG image")
      ->type_name("FILE")
      ->check(NonEmptyName());
  AddHtmlOption(command, maps.html);
}

void AddHtmlOption(CLI::App& command, std::string& html) {
  command
      .add_option("--html", html,
                  "Write the map as one self-contained HTML page (Leaflet, offline): layers, "
                  "popups, zoom")
      ->type_name("FILE")
      ->check(NonEmptyName());
}

void AddMeasuredFileOptions(CLI::App& command, MeasuredFileArguments& arguments,
                            const std::string& jsonHelp) {
  command.add_option("FILE", arguments.file, "Scenario file with measured differences")
      ->required()
      ->check(NonEmptyName());
  command.add_flag("--json", arguments.json, jsonHelp);
  AddMapOptions(command, arguments.maps);
  AddWindowOption(command, arguments.window);
}

void AddThreadsOption(CLI::App& command, unsigned& threads) {
  // hardware_concurrency may return 0 when the count is unknown, and max turns that into 1. The
  // assignment has to precede capture_default_str, which records the current value for the help
  // text.
  threads = std::max(1u, std::thread::hardware_concurrency());
  command.add_option("--threads", threads, "Worker threads (default: all cores)")
      ->check(CLI::Range(1u, 1024u))
      ->capture_default_str();
}

}  // namespace tuka_tool

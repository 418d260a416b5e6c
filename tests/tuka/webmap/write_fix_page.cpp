// Writes the GeoJSON and the HTML map of a scenario's simulated fix, for the
// browser test of the page:  write_fix_page SCENARIO.json STEM
#include <iostream>

#include "atomic_file.h"
#include "geojson_writer.h"
#include "input_error.h"
#include "map_scene.h"
#include "parse_scenario.h"
#include "run_fix.h"
#include "simulate.h"
#include "trace_scenario_lines.h"
#include "webmap/scene_web_map.h"
#include "webmap/web_map_page.h"

int main(int argc, char** argv) {
  using namespace tuka_tool;
  if (argc != 3) {
    std::cerr << "usage: write_fix_page SCENARIO.json STEM\n";
    return 2;
  }
  try {
    const Scenario scenario = Simulate(ReadScenario(argv[1], ScenarioUse::Simulation));
    const FixOutcome fix = RunFix(scenario);
    const MapScene scene = BuildMapScene(scenario, TraceScenarioLines(scenario), &fix);
    const std::string stem = argv[2];
    WriteFileAtomically(stem + ".geojson", GeoJsonText(scene));
    WriteFileAtomically(stem + ".html", WebMapPage(SceneWebMap(scene, scenario)));
  } catch (const InputError& error) {
    std::cerr << "write_fix_page: " << error.what() << "\n";
    return 1;
  }
  return 0;
}

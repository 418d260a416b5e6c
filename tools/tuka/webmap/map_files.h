// Every map file a command was asked for, the HTML page among them.
#pragma once

#include <string>
#include <vector>

#include "io/atomic_file.h"
#include "maps/map_outputs.h"
#include "maps/map_scene.h"
#include "scenario/scenario.h"

namespace tuka_tool {

// MapFiles, then the HTML page of SceneWebMap(scene, scenario) when
// outputs.html names one: the files with their text, for a run's
// WriteFilesTogether.
std::vector<OutputFile> MapAndPageFiles(const MapScene& scene, const Scenario& scenario,
                                        const MapOutputs& outputs);

// Writes MapAndPageFiles together (all or none) and returns their paths,
// the page last. Throws InputError when a file cannot be written.
std::vector<std::string> WriteMapFiles(const MapScene& scene, const Scenario& scenario,
                                       const MapOutputs& outputs);

}  // namespace tuka_tool

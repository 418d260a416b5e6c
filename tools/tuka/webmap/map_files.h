// Every map file a command was asked for, the HTML page among them.
#pragma once

#include <string>
#include <vector>

#include "maps/map_outputs.h"
#include "maps/map_scene.h"
#include "scenario/scenario.h"

namespace tuka_tool {

// WriteMapOutputs, then the HTML page of SceneWebMap(scene, scenario) when
// outputs.html names one, atomically. Returns the paths written, the page
// last. Throws InputError when a file cannot be written.
std::vector<std::string> WriteMapFiles(const MapScene& scene, const Scenario& scenario,
                                       const MapOutputs& outputs);

}  // namespace tuka_tool

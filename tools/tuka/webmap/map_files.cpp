/*
 * Collects a run's map outputs in memory as paths with their text, then hands them to one joint
 * write. The page's text is complete before that write begins, so an exception while building it
 * leaves no map written.
 */
#include "webmap/map_files.h"

#include "webmap/scene_web_map.h"
#include "webmap/web_map_page.h"

namespace tuka_tool {

std::vector<OutputFile> MapAndPageFiles(const MapScene& scene, const Scenario& scenario,
                                        const MapOutputs& outputs) {
  std::vector<OutputFile> files = MapFiles(scene, outputs);
  if (!outputs.html.empty()) {
    files.push_back({outputs.html, WebMapPage(SceneWebMap(scene, scenario))});
  }
  return files;
}

std::vector<std::string> WriteMapFiles(const MapScene& scene, const Scenario& scenario,
                                       const MapOutputs& outputs) {
  WriteFilesTogether(MapAndPageFiles(scene, scenario, outputs));
  return MapOutputPaths(outputs);
}

}  // namespace tuka_tool

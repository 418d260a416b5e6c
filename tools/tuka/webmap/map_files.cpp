#include "webmap/map_files.h"

#include "io/atomic_file.h"
#include "webmap/scene_web_map.h"
#include "webmap/web_map_page.h"

namespace tuka_tool {

std::vector<std::string> WriteMapFiles(const MapScene& scene, const Scenario& scenario,
                                       const MapOutputs& outputs) {
  std::vector<std::string> written = WriteMapOutputs(scene, outputs);
  if (!outputs.html.empty()) {
    WriteFileAtomically(outputs.html, WebMapPage(SceneWebMap(scene, scenario)));
    written.push_back(outputs.html);
  }
  return written;
}

}  // namespace tuka_tool

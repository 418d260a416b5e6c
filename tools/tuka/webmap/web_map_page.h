// A WebMap as one self-contained HTML page: Leaflet, its stylesheet, the
// page's script, the land and the features inlined, and a content security
// policy that lets the page load nothing at all.
#pragma once

#include <string>

#include "webmap/web_map.h"

namespace tuka_tool {

// The page's text. Titles and names are escaped for HTML and the embedded
// JSON cannot close its script element, whatever the scenario's name holds.
std::string WebMapPage(const WebMap& map);

}  // namespace tuka_tool

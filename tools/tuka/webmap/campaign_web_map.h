// The HTML map of a campaign: every set's lines in the set's colour, the
// stations, the fused fix with its figures and its 50 % and 95 % ellipses,
// the mirror and the truth.
#pragma once

#include <optional>

#include "DLL_TUKA.h"
#include "maps/map_scene.h"
#include "webmap/web_map.h"

namespace tuka_tool {

// `scene` as BuildCampaignScene gives it; `truth`, the campaign's, for the
// fix's distance to it.
WebMap CampaignWebMap(const MapScene& scene, const std::optional<GeoPoint>& truth);

}  // namespace tuka_tool

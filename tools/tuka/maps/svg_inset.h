// The inset of a fix map: where the best candidate lies, at the scale of its
// 95 % error ellipse, which on the whole map hides under the marker.
#pragma once

#include <optional>
#include <string>

#include "maps/map_scene.h"

namespace tuka_tool {

// The candidate the inset shows: of those with a predicted error, the one
// nearest the truth, or the first when the scenario has no truth. Nothing
// when no candidate has an error (the scenario gives no noise).
std::optional<MapMarker> InsetCandidate(const MapScene& scene);

// A square panel of `size` px at (left, top) on the page, drawn in the
// candidate's local east-north plane so that the ellipse keeps its true
// shape: the 95 % ellipse and the CEP95 circle about the candidate, the
// truth when it falls inside, north, a scale bar in m or km, and below the
// panel a caption of the figures (INSET_CAPTION_HEIGHT). Empty without an
// InsetCandidate.
std::string InsetSvg(const MapScene& scene, double left, double top, double size);

// The height the caption below the panel takes, px.
inline constexpr double INSET_CAPTION_HEIGHT = 64.0;

}  // namespace tuka_tool

// The maps of a campaign's Monte Carlo run: the fused fixes of its first
// trials scattered about the truth, over every set's lines, with the fix
// and the ellipse the noise-free campaign predicts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DLL_TUKA.h"
#include "campaign/campaign.h"
#include "fix/window_choice.h"
#include "maps/map_scene.h"

namespace tuka_tool {

// The trials a campaign map draws: each is a whole fusion, drawn again for
// the map.
inline constexpr std::uint64_t CAMPAIGN_MAP_SAMPLE_TRIALS = 1000;

// The fused fixes of trials 0 .. min(trials, CAMPAIGN_MAP_SAMPLE_TRIALS) - 1,
// drawn as the run draws them (the same seeds); a trial whose fusion fails
// is left out.
std::vector<GeoPoint> CampaignSampleFixes(const Campaign& campaign, std::uint64_t trials,
                                          unsigned threads);

// The scene: the noise-free campaign's lines (in `window`'s windows), its
// fused fix with the predicted ellipses, the stations and the truth, the
// sample as scatter, zoomed onto the truth and the trials near it. Throws
// InputError naming `file` when the noise-free campaign does not fuse.
MapScene CampaignMonteCarloScene(const Campaign& campaign, const std::vector<GeoPoint>& sample,
                                 std::uint64_t trials, const WindowChoice& window,
                                 const std::string& file);

}  // namespace tuka_tool

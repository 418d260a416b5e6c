// The caption under an SVG map, so that the picture says the answer on its
// own: each candidate's position, ellipse and CEP, the satellites by name,
// the instant.
#pragma once

#include <string>
#include <vector>

#include "campaign/campaign.h"
#include "maps/map_scene.h"
#include "scenario/scenario.h"

namespace tuka_tool {

// A line per candidate marker of `scene`: its latitude and longitude (6
// decimals, hemispheres), height, distance to the truth, and with an error
// the 95 % ellipse's semi-axes and direction and CEP50/CEP95, in metres under
// a kilometre.
std::vector<std::string> CandidateCaption(const MapScene& scene);

// CandidateCaption, then the satellites by name and catalogue number (or
// "state vector") and the scenario's instant.
std::vector<std::string> ScenarioCaption(const Scenario& scenario, const MapScene& scene);

// CandidateCaption, then the sets and the instants they span.
std::vector<std::string> CampaignCaption(const Campaign& campaign, const MapScene& scene);

}  // namespace tuka_tool

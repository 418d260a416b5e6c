// A scenario as a one-set campaign, so that `tuka fix --height` refines the
// exports' candidates with the fusion's fit at the emitter's height.
#pragma once

#include "DLL_TUKA.h"
#include "campaign/campaign.h"
#include "scenario/scenario.h"

namespace tuka_tool {

// Two satellites: one pair set with both differences; one satellite: one set
// of its three epochs, Doppler values 0, fdoa01 and fdoa02 (the carrier
// offset takes up the rest). Deviations from scenario.noise where it is
// given (the one satellite's fdoa over sqrt 2 per epoch), 1 otherwise: two
// equations in two unknowns are solved exactly whatever their weights.
Campaign CampaignOfScenario(const Scenario& scenario, double height_m);

// The candidate moved onto the scenario's two lines at height_m above the
// ellipsoid; the candidate itself when the fit does not converge.
GeoPoint RefineAtHeight(const Scenario& scenario, const GeoPoint& candidate, double height_m);

}  // namespace tuka_tool

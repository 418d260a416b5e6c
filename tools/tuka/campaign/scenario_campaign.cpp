/*
 * Turns a scenario into a campaign of one measurement set and lets the fusion's fit move a
 * candidate to a given height. CampaignOfScenario chooses the set's kind by the alternative held
 * in scenario.setup, then fills in its measurements and deviations. RefineAtHeight builds the
 * fusion problem from that campaign and starts the fit at the candidate it was given.
 */
#include "campaign/scenario_campaign.h"

#include <cmath>

#include "campaign/fused_fit.h"
#include "campaign/fusion_rows.h"

namespace tuka_tool {

Campaign CampaignOfScenario(const Scenario& scenario, double height_m) {
  Campaign c;
  c.name = scenario.name;
  c.height = height_m;
  MeasurementSet set;
  set.name = "scenario";
  const bool noisy = scenario.noise.has_value();
  const NoiseSettings n = noisy ? *scenario.noise : NoiseSettings{};
  if (const auto* two = std::get_if<TwoSatelliteMeasurements>(&scenario.setup)) {
    const TwoSatelliteMeasurements& m = *two;
    set.pair = {m.sat1, m.sat2, m.refStation, m.freqTarget, m.freqRef, {}, {},
                {},     {},     -1,           {},           {},        {}};
    set.pair.tdoa = CalibratedDifference{
        m.tdoaTarget, m.tdoaRef,    noisy ? n.tdoa : 1e-9, noisy ? n.tdoaRef : 0.0,
        true,         std::string()};
    set.pair.fdoa = CalibratedDifference{
        m.fdoaTarget, m.fdoaRef,    noisy ? n.fdoa : 1e-3, noisy ? n.fdoaRef : 0.0,
        true,         std::string()};
  } else {
    const OneSatelliteMeasurements& m = std::get<OneSatelliteMeasurements>(scenario.setup);
    set.kind = SetKind::Epochs;
    set.epochs.freq = m.freq;
    // Two independent epochs of deviation sigma differ with deviation sigma times sqrt 2, so an
    // fdoa of 1 Hz gives 0.707 Hz per epoch. An fdoa of 0 takes 1e-3 instead, which keeps sigma
    // positive.
    const double sigma = noisy && n.fdoa > 0.0 ? n.fdoa / std::sqrt(2.0) : 1e-3;
    set.epochs.epochs = {{m.s0, 0.0, sigma, true, {}, {}},
                         {m.s1, m.fdoa01, sigma, true, {}, {}},
                         {m.s2, m.fdoa02, sigma, true, {}, {}}};
  }
  set.deviations = {n.position, n.velocity, 0.0};
  c.sets.push_back(set);
  return c;
}

GeoPoint RefineAtHeight(const Scenario& scenario, const GeoPoint& candidate, double height_m) {
  const FusedFit fit =
      FitFrom(BuildFusionProblem(CampaignOfScenario(scenario, height_m)), candidate);
  return fit.solved ? fit.position : candidate;
}

}  // namespace tuka_tool

#include "campaign/campaign_json.h"

#include <nlohmann/json.hpp>

#include "scenario/frequency_plan_json.h"

namespace tuka_tool {
namespace {

using Json = nlohmann::ordered_json;

Json StateJson(const SatState& s) {
  return Json{{"x", s.x}, {"y", s.y}, {"z", s.z}, {"vx", s.vx}, {"vy", s.vy}, {"vz", s.vz}};
}

Json PositionJson(const GeoPoint& p) {
  return Json{{"lon", p.lon}, {"lat", p.lat}, {"height", p.height}};
}

Json DifferenceJson(const CalibratedDifference& d) {
  Json out = Json::object();
  if (d.measured) {
    out["target"] = d.target;
    out["ref"] = d.ref;
  }
  out["sigma"] = d.sigma;
  if (d.sigmaRef != 0.0) out["sigmaRef"] = d.sigmaRef;
  return out;
}

void AddDeviations(const SetDeviations& d, bool station, Json& out) {
  if (d.position != 0.0 || d.velocity != 0.0) {
    out["ephemeris"] = Json{{"position", d.position}, {"velocity", d.velocity}};
  }
  if (station && d.station != 0.0) out["stationSigma"] = d.station;
}

Json SetJson(const MeasurementSet& set) {
  Json out{{"name", set.name}, {"instant", set.instant}};
  if (set.kind == SetKind::Pair) {
    const PairSet& p = set.pair;
    out["sat1"] = StateJson(p.sat1);
    out["sat2"] = StateJson(p.sat2);
    out["refStation"] = PositionJson(p.refStation);
    out["freqTarget"] = p.freqTarget;
    out["freqRef"] = p.freqRef;
    if (p.tdoa) out["tdoa"] = DifferenceJson(*p.tdoa);
    if (p.fdoa) out["fdoa"] = DifferenceJson(*p.fdoa);
    if (!set.frequencyPlan.empty()) out["frequencyPlan"] = FrequencyPlanJson(set.frequencyPlan);
  } else {
    out["freq"] = set.epochs.freq;
    Json epochs = Json::array();
    for (const Epoch& e : set.epochs.epochs) {
      Json epoch{{"state", StateJson(e.state)}};
      if (e.measured) epoch["doppler"] = e.doppler;
      epoch["sigma"] = e.sigma;
      epochs.push_back(epoch);
    }
    out["epochs"] = epochs;
  }
  AddDeviations(set.deviations, set.kind == SetKind::Pair, out);
  return out;
}

}  // namespace

std::string CampaignJson(const Campaign& campaign) {
  Json out = Json::object();
  if (!campaign.name.empty()) out["name"] = campaign.name;
  out["height"] = campaign.height;
  if (campaign.truth) out["truth"] = PositionJson(*campaign.truth);
  if (campaign.noiseSeed) out["noise"] = Json{{"seed", *campaign.noiseSeed}};
  Json sets = Json::array();
  for (const MeasurementSet& set : campaign.sets) sets.push_back(SetJson(set));
  out["sets"] = sets;
  return out.dump(2) + "\n";
}

}  // namespace tuka_tool

/*
 * Serialises a campaign to indented JSON, building each object in the order its keys should
 * appear, since ordered_json keeps insertion order. CampaignJson writes the campaign's own fields,
 * then its sets: SetJson handles one that stands alone, while a run of pair sets sharing a channel
 * group is folded back into a single entry with a "pairs" array. Optional or default values are
 * mostly left out instead of being written as zeros or nulls.
 */
#include "campaign/campaign_json.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "scenario/frequency_plan_json.h"

namespace tuka_tool {
namespace {

using Json = nlohmann::ordered_json;

Json StateJson(const SatState& s) {
  return Json{{"x", s.x}, {"y", s.y}, {"z", s.z}, {"vx", s.vx}, {"vy", s.vy}, {"vz", s.vz}};
}

// A state vector with its own ephemeris error, as the file gave it.
Json StateJson(const SatState& s, const std::optional<GivenEphemeris>& given) {
  Json out = StateJson(s);
  if (!given) return out;
  Json e{{"source", given->source}};
  if (given->byAxes) {
    e["position"] = Json{{"radial", given->radial},
                         {"alongTrack", given->alongTrack},
                         {"crossTrack", given->crossTrack}};
  } else {
    e["position"] = given->position;
  }
  e["velocity"] = given->velocity;
  // Infinity, the default, is expressed by leaving the key out: JSON has no such number, and the
  // library would print null.
  if (std::isfinite(given->correlationTime_s)) e["correlationTime"] = given->correlationTime_s;
  out["ephemeris"] = e;
  return out;
}

Json PositionJson(const GeoPoint& p) {
  return Json{{"lon", p.lon}, {"lat", p.lat}, {"height", p.height}};
}

Json DifferenceJson(const CalibratedDifference& d) {
  Json out = Json::object();
  // Without a measurement the zeros in target and ref are mere defaults, so only the deviations
  // are written.
  if (d.measured) {
    out["target"] = d.target;
    out["ref"] = d.ref;
  }
  out["sigma"] = d.sigma;
  if (d.sigmaRef != 0.0) out["sigmaRef"] = d.sigmaRef;
  if (!d.refId.empty()) out["refId"] = d.refId;
  return out;
}

void AddDeviations(const SetDeviations& d, bool station, Json& out) {
  // Either value brings out both keys: position 5 with velocity 0 gives {"position": 5,
  // "velocity": 0}.
  if (d.position != 0.0 || d.velocity != 0.0) {
    out["ephemeris"] = Json{{"position", d.position}, {"velocity", d.velocity}};
  }
  if (station && d.station != 0.0) out["stationSigma"] = d.station;
}

Json SetJson(const MeasurementSet& set) {
  Json out{{"name", set.name}, {"instant", set.instant}};
  if (set.kind == SetKind::Pair) {
    const PairSet& p = set.pair;
    out["sat1"] = StateJson(p.sat1, p.sat1Given);
    out["sat2"] = StateJson(p.sat2, p.sat2Given);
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
      Json epoch{{"state", StateJson(e.state, e.given)}};
      if (e.measured) epoch["doppler"] = e.doppler;
      epoch["sigma"] = e.sigma;
      epochs.push_back(epoch);
    }
    out["epochs"] = epochs;
  }
  // An epoch set has no reference station, so its station deviation is not written.
  AddDeviations(set.deviations, set.kind == SetKind::Pair, out);
  return out;
}

// The reference emitter a set measures, by name.
void AddEmitter(const Campaign& c, const MeasurementSet& set, Json& out) {
  // A negative index means the unknown emitter and adds no key; any other must be a valid index
  // into the campaign's references.
  if (set.reference >= 0) out["emitter"] = c.references[set.reference].name;
}

}  // namespace

std::string CampaignJson(const Campaign& campaign) {
  Json out = Json::object();
  if (!campaign.name.empty()) out["name"] = campaign.name;
  out["height"] = campaign.height;
  if (campaign.truth) out["truth"] = PositionJson(*campaign.truth);
  // Tests presence, so a seed of 0 is still written.
  if (campaign.noiseSeed) out["noise"] = Json{{"seed", *campaign.noiseSeed}};
  if (campaign.earthOrientation) {
    const EarthOrientation& e = *campaign.earthOrientation;
    out["earthOrientation"] = Json{{"dut1", e.dut1_s}, {"xp", e.xp_arcsec}, {"yp", e.yp_arcsec}};
  }
  if (!campaign.references.empty()) {
    Json references = Json::array();
    for (const ReferenceEmitter& r : campaign.references) {
      references.push_back({{"name", r.name}, {"position", PositionJson(r.position)}});
    }
    out["references"] = references;
  }
  Json sets = Json::array();
  for (std::size_t i = 0; i < campaign.sets.size(); ++i) {
    const MeasurementSet& set = campaign.sets[i];
    if (set.kind != SetKind::Pair || set.pair.channelGroup < 0) {
      sets.push_back(SetJson(set));
      AddEmitter(campaign, set, sets.back());
      continue;
    }
    // The pairs of one group back into the set that gave them.
    Json group = SetJson(set);
    // The group's name is recovered from its first set: "night pair 1" becomes "night", and a name
    // without this ending stays whole. The size test keeps the subtraction from wrapping below
    // zero on short names.
    const std::string suffix = " pair 1";
    std::string name = set.name;
    if (name.size() >= suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
      name.resize(name.size() - suffix.size());
    }
    group["name"] = name;
    // These differ from pair to pair and move into "pairs"; what remains, such as sat1, the
    // station and the frequencies, is taken from the first set for the whole group.
    for (const char* key : {"sat2", "tdoa", "fdoa"}) group.erase(key);
    Json pairs = Json::array();
    const int id = set.pair.channelGroup;
    // Advances the outer loop's own index over the members, which must be adjacent: a group split
    // by another set would come out as two entries. The first pass always matches, as it looks at
    // the set that opened the group.
    for (; i < campaign.sets.size() && campaign.sets[i].kind == SetKind::Pair &&
           campaign.sets[i].pair.channelGroup == id;
         ++i) {
      const PairSet& p = campaign.sets[i].pair;
      Json pair{{"sat2", StateJson(p.sat2, p.sat2Given)}};
      if (p.tdoa) pair["tdoa"] = DifferenceJson(*p.tdoa);
      if (p.fdoa) pair["fdoa"] = DifferenceJson(*p.fdoa);
      pairs.push_back(pair);
    }
    // The inner loop stops one past the group and the outer loop adds one again. For members 2 to
    // 4 it stops at 5, this gives 4, and the next turn starts at 5; without it set 5 would be
    // skipped.
    --i;
    const CommonChannel& k = set.pair.common;
    Json common = Json::object();
    // The first pair decides which kinds appear here, and its channel deviations stand for the
    // group.
    if (set.pair.tdoa) common["tdoa"] = Json{{"sigma", k.tdoaSigma}, {"sigmaRef", k.tdoaSigmaRef}};
    if (set.pair.fdoa) common["fdoa"] = Json{{"sigma", k.fdoaSigma}, {"sigmaRef", k.fdoaSigmaRef}};
    // SetJson has already added these two. They are erased and added anew below so that they
    // follow "pairs" and "common"; erasing an absent key does nothing.
    group.erase("ephemeris");
    group.erase("stationSigma");
    group["pairs"] = pairs;
    group["common"] = common;
    AddDeviations(set.deviations, true, group);
    AddEmitter(campaign, set, group);
    sets.push_back(group);
  }
  out["sets"] = sets;
  return out.dump(2) + "\n";
}

}  // namespace tuka_tool

/*
 * Builds the text in an ordered_json, which keeps insertion order, so the order of the assignments
 * is the order of the fields in the file. ScenarioJson writes the common fields, lets std::visit
 * pick the AddMeasurements overload for the set-up held, then adds plan, truth and noise. Each
 * satellite goes through SatelliteJson, which looks it up in satelliteElements by its field name
 * and falls back to the bare vector.
 */
#include "scenario/scenario_json.h"

#include <nlohmann/json.hpp>

#include "scenario/frequency_plan_json.h"

namespace tuka_tool {
namespace {

using Json = nlohmann::ordered_json;

Json SatelliteJson(const SatState& s) {
  return Json{{"x", s.x}, {"y", s.y}, {"z", s.z}, {"vx", s.vx}, {"vy", s.vy}, {"vz", s.vz}};
}

// A satellite given by elements: the record as written, and the state that
// was computed from it next to it, so that a reader sees what was used.
Json SatelliteJson(const Scenario& scenario, const std::string& key, const SatState& s) {
  const auto found = scenario.satelliteElements.find(key);
  if (found == scenario.satelliteElements.end()) return SatelliteJson(s);
  const SatelliteElements& e = found->second;
  Json record = Json::object();
  // The kept text is parsed back whole, so its own "at" returns with it. Only oemFile comes from
  // the struct, so a path changed there reaches the output.
  if (!e.record.empty()) {
    record = Json::parse(e.record);
    if (!e.oemFile.empty()) record["oemFile"] = e.oemFile;
    record["state"] = SatelliteJson(s);
    return record;
  }
  // Inline lines take precedence over a file; "satellite" belongs to the file form only.
  if (!e.tle.empty()) {
    record["tle"] = e.tle;
  } else {
    record["tleFile"] = e.tleFile;
    if (!e.satellite.empty()) record["satellite"] = e.satellite;
  }
  if (!e.at.empty()) record["at"] = e.at;
  record["state"] = SatelliteJson(s);
  return record;
}

Json PositionJson(const GeoPoint& p) {
  return Json{{"lon", p.lon}, {"lat", p.lat}, {"height", p.height}};
}

void AddMeasurements(const TwoSatelliteMeasurements& m, const Scenario& scenario, Json& out) {
  out["sat1"] = SatelliteJson(scenario, "sat1", m.sat1);
  out["sat2"] = SatelliteJson(scenario, "sat2", m.sat2);
  out["refStation"] = PositionJson(m.refStation);
  out["freqTarget"] = m.freqTarget;
  out["freqRef"] = m.freqRef;
  // The flag decides, not the value: a measured difference of exactly 0 is still written.
  if (scenario.hasTargetMeasurements) {
    out["tdoaTarget"] = m.tdoaTarget;
    out["fdoaTarget"] = m.fdoaTarget;
  }
  if (scenario.hasReferenceMeasurements) {
    out["tdoaRef"] = m.tdoaRef;
    out["fdoaRef"] = m.fdoaRef;
  }
}

void AddMeasurements(const OneSatelliteMeasurements& m, const Scenario& scenario, Json& out) {
  out["s0"] = SatelliteJson(scenario, "s0", m.s0);
  out["s1"] = SatelliteJson(scenario, "s1", m.s1);
  out["s2"] = SatelliteJson(scenario, "s2", m.s2);
  out["freq"] = m.freq;
  if (scenario.hasTargetMeasurements) {
    out["fdoa01"] = m.fdoa01;
    out["fdoa02"] = m.fdoa02;
  }
}

}  // namespace

std::string ScenarioJson(const Scenario& scenario) {
  Json out = Json::object();
  if (!scenario.name.empty()) out["name"] = scenario.name;
  if (!scenario.at.empty()) out["at"] = scenario.at;
  if (!scenario.finalsFile.empty()) out["earthOrientation"] = Json{{"finals", scenario.finalsFile}};
  if (scenario.earthOrientation) {
    const EarthOrientation& eop = *scenario.earthOrientation;
    // Same key as the finals entry above, so explicit values replace it when both are set.
    out["earthOrientation"] =
        Json{{"dut1", eop.dut1_s}, {"xp", eop.xp_arcsec}, {"yp", eop.yp_arcsec}};
  }
  std::visit([&](const auto& m) { AddMeasurements(m, scenario, out); }, scenario.setup);
  if (!scenario.frequencyPlan.empty())
    out["frequencyPlan"] = FrequencyPlanJson(scenario.frequencyPlan);
  if (scenario.truth) out["truth"] = PositionJson(*scenario.truth);
  if (scenario.noise) {
    Json noise = Json::object();
    const NoiseSettings& n = *scenario.noise;
    const bool station = HasStation(scenario.setup);
    // One satellite has no time difference, so tdoa is left out there, while fdoa and seed are
    // written even when zero.
    if (station) noise["tdoa"] = n.tdoa;
    noise["fdoa"] = n.fdoa;
    noise["seed"] = n.seed;
    // The later fields only when set, so that older files come back as given.
    if (station) {
      if (n.tdoaRef != 0.0) noise["tdoaRef"] = n.tdoaRef;
      if (n.fdoaRef != 0.0) noise["fdoaRef"] = n.fdoaRef;
    }
    if (n.position != 0.0) noise["position"] = n.position;
    if (n.velocity != 0.0) noise["velocity"] = n.velocity;
    out["noise"] = noise;
  }
  // Indented by two spaces; dump throws if a string is not valid UTF-8.
  return out.dump(2) + "\n";
}

}  // namespace tuka_tool

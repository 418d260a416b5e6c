#include "scenario/scenario_json.h"

#include <nlohmann/json.hpp>

namespace tuka_tool {
namespace {

using Json = nlohmann::ordered_json;

Json SatelliteJson(const SatState& s) {
  return Json{{"x", s.x}, {"y", s.y}, {"z", s.z}, {"vx", s.vx}, {"vy", s.vy}, {"vz", s.vz}};
}

Json PositionJson(const GeoPoint& p) {
  return Json{{"lon", p.lon}, {"lat", p.lat}, {"height", p.height}};
}

void AddMeasurements(const TwoSatelliteMeasurements& m, const Scenario& scenario, Json& out) {
  out["sat1"] = SatelliteJson(m.sat1);
  out["sat2"] = SatelliteJson(m.sat2);
  out["refStation"] = PositionJson(m.refStation);
  out["freqTarget"] = m.freqTarget;
  out["freqRef"] = m.freqRef;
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
  out["s0"] = SatelliteJson(m.s0);
  out["s1"] = SatelliteJson(m.s1);
  out["s2"] = SatelliteJson(m.s2);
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
  std::visit([&](const auto& m) { AddMeasurements(m, scenario, out); }, scenario.setup);
  if (scenario.truth) out["truth"] = PositionJson(*scenario.truth);
  if (scenario.noise) {
    Json noise = Json::object();
    const NoiseSettings& n = *scenario.noise;
    const bool station = HasStation(scenario.setup);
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
  return out.dump(2) + "\n";
}

}  // namespace tuka_tool

// Test fixtures: an element set's error as the fusion receives it, the
// campaign example of six hourly geostationary sets, and a set of three pairs
// measured against one common satellite.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "campaign/campaign.h"
#include "campaign/parse_campaign.h"
#include "io/read_text_file.h"

namespace tuka_tool {

inline Campaign GeoDrift() {
  const std::string path = std::string(TUKA_CAMPAIGNS_DIR) + "/geo_drift.json";
  return ParseCampaign(ReadTextFile(path), path, CampaignUse::Simulation);
}

inline constexpr double EARTH_RATE = 7.2921151467e-5;  // rad/s

// An element set's error in radial, along-track and cross-track axes of the
// state's inertial motion: 300 m, 3 km and 600 m; 0.02, 0.05 and 0.02 m/s.
inline StateError ElementSetError(const SatState& s, const std::string& source, double tau_s) {
  const double r[3] = {s.x, s.y, s.z};
  const double v[3] = {s.vx - EARTH_RATE * s.y, s.vy + EARTH_RATE * s.x, s.vz};
  auto unit = [](double a[3]) {
    const double n = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    for (int i = 0; i < 3; ++i) a[i] /= n;
  };
  double radial[3] = {r[0], r[1], r[2]};
  unit(radial);
  double normal[3] = {radial[1] * v[2] - radial[2] * v[1], radial[2] * v[0] - radial[0] * v[2],
                      radial[0] * v[1] - radial[1] * v[0]};
  unit(normal);
  const double along[3] = {normal[1] * radial[2] - normal[2] * radial[1],
                           normal[2] * radial[0] - normal[0] * radial[2],
                           normal[0] * radial[1] - normal[1] * radial[0]};
  StateError e;
  for (int i = 0; i < 3; ++i) {
    e.frameToEarthFixed[i * 3 + 0] = radial[i];
    e.frameToEarthFixed[i * 3 + 1] = along[i];
    e.frameToEarthFixed[i * 3 + 2] = normal[i];
  }
  const double sigma[6] = {300.0, 3000.0, 600.0, 0.02, 0.05, 0.02};
  for (int i = 0; i < 6; ++i) e.covariance[i * 6 + i] = sigma[i] * sigma[i];
  e.source = source;
  e.correlationTime_s = tau_s;
  e.origin = "test";
  return e;
}

// The example's first instant: sat1 against sat2 and two more satellites
// 3 degrees either side along the arc, time and frequency, equal noise in
// every channel (the default common part); the emitter at 104 E 22 N.
inline Campaign ThreePairsOnOneSatellite() {
  const Campaign example = GeoDrift();
  const PairSet& p = example.sets[0].pair;
  auto state = [](const SatState& s, double degrees) {
    const double a = degrees * M_PI / 180.0, c = std::cos(a), n = std::sin(a);
    return "{\"x\": " + std::to_string(c * s.x - n * s.y) +
           ", \"y\": " + std::to_string(n * s.x + c * s.y) + ", \"z\": " + std::to_string(s.z) +
           ", \"vx\": 0, \"vy\": 0, \"vz\": " + std::to_string(s.vz) + "}";
  };
  std::string pairs;
  for (double degrees : {0.0, 3.0, -3.0}) {
    if (!pairs.empty()) pairs += ", ";
    pairs += "{\"sat2\": " + state(p.sat2, degrees) +
             ", \"tdoa\": {\"sigma\": 2e-7, \"sigmaRef\": 5e-8}, \"fdoa\": {\"sigma\": 0.01, "
             "\"sigmaRef\": 0.002}}";
  }
  const std::string text =
      R"({"name": "three pairs", "height": 0, "truth": {"lon": 104, "lat": 22, "height": 0},
      "noise": {"seed": 5}, "sets": [{"name": "08:00", "instant": "2026-12-24T08:00:00Z",
      "sat1": )" +
      state(p.sat1, 0.0) +
      R"(, "refStation": {"lon": 116.3, "lat": 39.9, "height": 50}, "freqTarget": 3.9e9,
      "freqRef": 3.95e9, "pairs": [)" +
      pairs + "]}]}";
  return ParseCampaign(text, "three_pairs.json", CampaignUse::Simulation);
}

// The example's six hourly sets on two element sets whose errors (km along
// track) hold over the day, and `references` reference emitters measured in
// every hour through the same satellites and station.
inline Campaign WithReferences(const std::vector<GeoPoint>& references) {
  Campaign c = GeoDrift();
  for (MeasurementSet& set : c.sets) {
    set.pair.sat1Error = ElementSetError(set.pair.sat1, "sat A", 86400.0);
    set.pair.sat2Error = ElementSetError(set.pair.sat2, "sat B", 86400.0);
  }
  const std::vector<MeasurementSet> hours = c.sets;
  for (std::size_t k = 0; k < references.size(); ++k) {
    c.references.push_back({"ref " + std::to_string(k + 1), references[k]});
    for (MeasurementSet set : hours) {
      set.name += " ref " + std::to_string(k + 1);
      set.reference = static_cast<int>(k);
      c.sets.push_back(set);
    }
  }
  return c;
}

}  // namespace tuka_tool

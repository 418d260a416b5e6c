// Scenarios for the tool's tests, built in code.
#pragma once

#include <variant>

#include "DLL_TUKA.h"
#include "geodetic_conversion.h"
#include "scenario/scenario.h"
#include "test_constants.h"

namespace tuka_tool {

// The measurements of a scenario whose set-up the test knows.
inline TwoSatelliteMeasurements& Two(Scenario& s) {
  return std::get<TwoSatelliteMeasurements>(s.setup);
}
inline const TwoSatelliteMeasurements& Two(const Scenario& s) {
  return std::get<TwoSatelliteMeasurements>(s.setup);
}
inline OneSatelliteMeasurements& One(Scenario& s) {
  return std::get<OneSatelliteMeasurements>(s.setup);
}
inline const OneSatelliteMeasurements& One(const Scenario& s) {
  return std::get<OneSatelliteMeasurements>(s.setup);
}

inline SatState GeostationaryAbove(double lon, double lat, double vx, double vy, double vz) {
  const tuka::EcefPoint p = tuka::GeodeticToEcef(GeoPoint{lon, lat, kGeostationaryHeight});
  return SatState{p.x, p.y, p.z, vx, vy, vz};
}

// Two drifting geostationary satellites over 170 E and 178 E: the window
// (174 E +-30) and the lines cross the antimeridian; an emitter at 175 W
// 20 N. Without measurements: Simulate fills them.
inline Scenario AcrossTheAntimeridian() {
  Scenario s;
  s.name = "across the antimeridian";
  s.setup = TwoSatelliteMeasurements{};
  Two(s).sat1 = GeostationaryAbove(170.0, 0.05, 1.2, -0.8, 3.0);
  Two(s).sat2 = GeostationaryAbove(178.0, -0.03, -0.9, 1.1, -2.5);
  Two(s).refStation = GeoPoint{172.6, -43.5, 30.0};
  Two(s).freqTarget = 3.9e9;
  Two(s).freqRef = 3.95e9;
  s.truth = GeoPoint{-175.0, 20.0, 0.0};
  return s;
}

// One satellite 1000 km up on an inclined orbit at 0, 120 and 240 s (the
// example file's states); an emitter at 115 E 25 N.
inline Scenario LowSatelliteThreeEpochs() {
  Scenario s;
  s.name = "low satellite, three epochs";
  s.setup = OneSatelliteMeasurements{};
  One(s).s0 =
      SatState{-1261735.806, 6933181.270, 2185390.521, -3453.435422, -2513.895399, 5981.525612};
  One(s).s1 =
      SatState{-1666156.758, 6582750.043, 2885868.158, -3278.884727, -3319.667866, 5679.194939};
  One(s).s2 =
      SatState{-2046795.148, 6138357.270, 3545153.189, -3057.531544, -4078.055710, 5295.799980};
  One(s).freq = 2.2e9;
  s.truth = GeoPoint{115.0, 25.0, 0.0};
  return s;
}

}  // namespace tuka_tool

// Scenarios for the tool's tests, built in code.
#pragma once

#include "DLL_TUKA.h"
#include "geodetic_conversion.h"
#include "scenario.h"

namespace tuka_tool {

inline SatState GeostationaryAbove(double lon, double lat, double vx, double vy, double vz) {
  const tuka::EcefPoint p = tuka::GeodeticToEcef(GeoPoint{lon, lat, 35786000.0});
  return SatState{p.x, p.y, p.z, vx, vy, vz};
}

// Two drifting geostationary satellites over 170 E and 178 E: the window
// (174 E +-30) and the lines cross the antimeridian; an emitter at 175 W
// 20 N. Without measurements: Simulate fills them.
inline Scenario AcrossTheAntimeridian() {
  Scenario s;
  s.name = "across the antimeridian";
  s.setup = Setup::TwoSatellites;
  s.two.sat1 = GeostationaryAbove(170.0, 0.05, 1.2, -0.8, 3.0);
  s.two.sat2 = GeostationaryAbove(178.0, -0.03, -0.9, 1.1, -2.5);
  s.two.refStation = GeoPoint{172.6, -43.5, 30.0};
  s.two.freqTarget = 3.9e9;
  s.two.freqRef = 3.95e9;
  s.truth = GeoPoint{-175.0, 20.0, 0.0};
  return s;
}

}  // namespace tuka_tool

// The scenarios the benchmarks time, those of the example hosts: two
// geostationary satellites over 110.5 E and 113 E with a reference station at
// 116.3 E 39.9 N and an emitter at 104 E 22 N; one low satellite at three
// epochs with an emitter at 115 E 25 N.
#pragma once

#include "DLL_TUKA.h"
#include "circular_orbit.h"
#include "geodetic_conversion.h"
#include "measurement_models.h"
#include "satellite_above.h"

inline constexpr double GEOSTATIONARY_HEIGHT = 35786000.0;

// The two-satellite scenario with the target measurements of its emitter.
struct Scenario {
  SatState sat1 = SatelliteAbove(110.5, 0.05, GEOSTATIONARY_HEIGHT, 1.2, -0.8, 3.0);
  SatState sat2 = SatelliteAbove(113.0, -0.03, GEOSTATIONARY_HEIGHT, -0.9, 1.1, -2.5);
  GeoPoint station{116.3, 39.9, 50.0};
  double freqTarget = 3.9e9;
  double freqRef = 3.95e9;
  double tdoaRef = 1.2e-3;
  double fdoaRef = 12.5;
  double tdoaTarget;
  double fdoaTarget;

  Scenario() {
    const tuka::EcefPoint emitter = tuka::GeodeticToEcef(GeoPoint{104.0, 22.0, 0.0});
    const tuka::EcefPoint reference = tuka::GeodeticToEcef(station);
    const tuka::EcefPoint p1 = tuka::PositionOf(sat1);
    const tuka::EcefPoint p2 = tuka::PositionOf(sat2);
    tdoaTarget = tdoaRef + (tuka::RangeDifference(emitter, p1, p2) -
                            tuka::RangeDifference(reference, p1, p2)) /
                               tuka::LIGHT_SPEED;
    fdoaTarget = fdoaRef + (tuka::DopplerDifference(emitter, sat1, sat2, freqTarget) -
                            tuka::DopplerDifference(reference, sat1, sat2, freqRef));
  }
};

// A satellite 1000 km up on a 60-degree orbit, node at 90 degrees, seen at
// 0, 120 and 240 s, with the two frequency differences of its emitter.
struct ThreeEpochScenario {
  static constexpr CircularOrbit ORBIT{6378137.0 + 1.0e6, 60.0, 90.0, 20.0};
  SatState s0 = OrbitState(ORBIT, 0.0);
  SatState s1 = OrbitState(ORBIT, 120.0);
  SatState s2 = OrbitState(ORBIT, 240.0);
  double freq = 2.2e9;
  double fdoa01;
  double fdoa02;

  ThreeEpochScenario() {
    const tuka::EcefPoint emitter = tuka::GeodeticToEcef(GeoPoint{115.0, 25.0, 0.0});
    fdoa01 = tuka::DopplerDifference(emitter, s0, s1, freq);
    fdoa02 = tuka::DopplerDifference(emitter, s0, s2, freq);
  }
};

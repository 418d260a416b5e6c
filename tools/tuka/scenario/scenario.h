// A scenario as the tool reads it from a file: one of the two measurement
// set-ups, the measured differences, and optionally the true emitter and the
// noise with which `simulate` forms measurements.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "DLL_TUKA.h"

namespace tuka_tool {

enum class Setup { TwoSatellites, OneSatellite };

// Two satellites, calibrated by a reference station.
struct TwoSatelliteMeasurements {
  SatState sat1{};
  SatState sat2{};
  GeoPoint refStation{};
  double freqTarget = 0.0;  // Hz
  double freqRef = 0.0;     // Hz
  double tdoaTarget = 0.0;  // s
  double tdoaRef = 0.0;     // s
  double fdoaTarget = 0.0;  // Hz
  double fdoaRef = 0.0;     // Hz
};

// One satellite at three epochs.
struct OneSatelliteMeasurements {
  SatState s0{};
  SatState s1{};
  SatState s2{};
  double freq = 0.0;    // Hz
  double fdoa01 = 0.0;  // Hz
  double fdoa02 = 0.0;  // Hz
};

// Standard deviations of the Gaussian noise of the measurements and of the
// satellite states, and the seed of its generator. `simulate` and
// `montecarlo` draw from it; the predicted error ellipses follow from it.
struct NoiseSettings {
  double tdoa = 0.0;  // s, the emitter's time difference
  double fdoa = 0.0;  // Hz, the emitter's frequency difference (fdoa01, fdoa02)
  std::uint64_t seed = 0;
  double tdoaRef = 0.0;   // s, the station's time difference
  double fdoaRef = 0.0;   // Hz, the station's frequency difference
  double position = 0.0;  // m, each component of each satellite (epoch) position
  double velocity = 0.0;  // m/s, each component of each satellite (epoch) velocity
};

struct Scenario {
  std::string name;
  Setup setup = Setup::TwoSatellites;
  TwoSatelliteMeasurements two;           // used when setup is TwoSatellites
  OneSatelliteMeasurements one;           // used when setup is OneSatellite
  bool hasTargetMeasurements = false;     // tdoaTarget/fdoaTarget or fdoa01/fdoa02
  bool hasReferenceMeasurements = false;  // tdoaRef and fdoaRef
  std::optional<GeoPoint> truth;
  std::optional<NoiseSettings> noise;
};

}  // namespace tuka_tool

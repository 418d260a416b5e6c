#include "model/perturb_scenario.h"

#include "scenario/scenario_satellites.h"

namespace tuka_tool {
namespace {

void AddIfSpread(double& value, double deviation, GaussianNoise& draws) {
  if (deviation != 0.0) value += NextGaussian(draws, deviation);
}

void PerturbMeasurements(TwoSatelliteMeasurements& m, const NoiseSettings& noise, bool station,
                         GaussianNoise& draws) {
  m.tdoaTarget += NextGaussian(draws, noise.tdoa);
  m.fdoaTarget += NextGaussian(draws, noise.fdoa);
  if (station) {
    AddIfSpread(m.tdoaRef, noise.tdoaRef, draws);
    AddIfSpread(m.fdoaRef, noise.fdoaRef, draws);
  }
}

// One satellite has no station.
void PerturbMeasurements(OneSatelliteMeasurements& m, const NoiseSettings& noise, bool,
                         GaussianNoise& draws) {
  m.fdoa01 += NextGaussian(draws, noise.fdoa);
  m.fdoa02 += NextGaussian(draws, noise.fdoa);
}

}  // namespace

void PerturbScenario(Scenario& scenario, const NoiseSettings& noise, bool station,
                     GaussianNoise& draws) {
  std::visit([&](auto& m) { PerturbMeasurements(m, noise, station, draws); }, scenario.setup);
  for (int k = 0; k < SatelliteCount(scenario.setup); ++k) {
    SatState& s = SatelliteState(scenario, k);
    for (double* component : {&s.x, &s.y, &s.z}) AddIfSpread(*component, noise.position, draws);
    for (double* component : {&s.vx, &s.vy, &s.vz}) AddIfSpread(*component, noise.velocity, draws);
  }
}

}  // namespace tuka_tool

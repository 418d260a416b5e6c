#include "model/simulate.h"

#include "geodetic_conversion.h"
#include "measurement_models.h"
#include "model/gaussian_noise.h"
#include "model/perturb_scenario.h"

namespace tuka_tool {
namespace {

void SimulateMeasurements(TwoSatelliteMeasurements& m, Scenario& s) {
  const tuka::EcefPoint x = tuka::GeodeticToEcef(*s.truth);
  const tuka::EcefPoint r = tuka::GeodeticToEcef(m.refStation);
  const tuka::EcefPoint p1 = tuka::PositionOf(m.sat1);
  const tuka::EcefPoint p2 = tuka::PositionOf(m.sat2);
  const double stationRange = tuka::RangeDifference(r, p1, p2);
  const double stationDoppler = tuka::DopplerDifference(r, m.sat1, m.sat2, m.freqRef);
  const bool stationModelled = !s.hasReferenceMeasurements;
  if (stationModelled) {
    m.tdoaRef = stationRange / tuka::LIGHT_SPEED;
    m.fdoaRef = stationDoppler;
    s.hasReferenceMeasurements = true;
  }
  const double rangeDifference = tuka::RangeDifference(x, p1, p2) - stationRange;
  const double dopplerDifference =
      tuka::DopplerDifference(x, m.sat1, m.sat2, m.freqTarget) - stationDoppler;
  m.tdoaTarget = rangeDifference / tuka::LIGHT_SPEED + m.tdoaRef;
  m.fdoaTarget = dopplerDifference + m.fdoaRef;
  // Station values given in the file were measured: they keep their noise.
  if (s.noise) {
    GaussianNoise noise = MakeGaussianNoise(s.noise->seed);
    PerturbScenario(s, *s.noise, stationModelled, noise);
  }
}

void SimulateMeasurements(OneSatelliteMeasurements& m, Scenario& s) {
  const tuka::EcefPoint x = tuka::GeodeticToEcef(*s.truth);
  m.fdoa01 = tuka::DopplerDifference(x, m.s0, m.s1, m.freq);
  m.fdoa02 = tuka::DopplerDifference(x, m.s0, m.s2, m.freq);
  if (s.noise) {
    GaussianNoise noise = MakeGaussianNoise(s.noise->seed);
    PerturbScenario(s, *s.noise, false, noise);
  }
}

}  // namespace

Scenario Simulate(const Scenario& scenario) {
  Scenario simulated = scenario;
  std::visit([&simulated](auto& m) { SimulateMeasurements(m, simulated); }, simulated.setup);
  simulated.hasTargetMeasurements = true;
  return simulated;
}

}  // namespace tuka_tool

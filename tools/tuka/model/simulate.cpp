#include "model/simulate.h"

#include "forward_model.h"
#include "model/perturb_scenario.h"
#include "random/gaussian_noise.h"

namespace tuka_tool {
namespace {

// The states written are the elements' own (with the noise block's
// deviations): a simulated element-set error would no longer agree with the
// elements when the file is read again.
void SimulateMeasurements(TwoSatelliteMeasurements& m, Scenario& s) {
  const bool stationModelled = !s.hasReferenceMeasurements;
  if (stationModelled) {
    const tuka::StationDifferences station =
        tuka::ModelStationDifferences(m.sat1, m.sat2, m.refStation, m.freqRef);
    m.tdoaRef = station.tdoaRef_s;
    m.fdoaRef = station.fdoaRef_hz;
    s.hasReferenceMeasurements = true;
  }
  const tuka::TwoStarDifferences target = tuka::PredictTwoStarDifferences(
      *s.truth, m.sat1, m.sat2, m.refStation, m.tdoaRef, m.fdoaRef, m.freqTarget, m.freqRef);
  m.tdoaTarget = target.tdoaTarget_s;
  m.fdoaTarget = target.fdoaTarget_hz;
  // Station values given in the file were measured: they keep their noise.
  if (s.noise) {
    GaussianNoise noise = MakeGaussianNoise(s.noise->seed);
    PerturbScenario(s, *s.noise, stationModelled, noise, false);
  }
}

void SimulateMeasurements(OneSatelliteMeasurements& m, Scenario& s) {
  const tuka::SingleStarDifferences d =
      tuka::PredictSingleStarDifferences(*s.truth, m.s0, m.s1, m.s2, m.freq);
  m.fdoa01 = d.fdoa01_hz;
  m.fdoa02 = d.fdoa02_hz;
  if (s.noise) {
    GaussianNoise noise = MakeGaussianNoise(s.noise->seed);
    PerturbScenario(s, *s.noise, false, noise, false);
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

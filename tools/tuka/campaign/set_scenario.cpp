#include "campaign/set_scenario.h"

#include <string>

namespace tuka_tool {
namespace {

Scenario EpochScenario(const EpochSet& e, std::size_t a, std::size_t b, std::size_t c) {
  Scenario s;
  s.setup = Setup::OneSatellite;
  s.one.s0 = e.epochs[a].state;
  s.one.s1 = e.epochs[b].state;
  s.one.s2 = e.epochs[c].state;
  s.one.freq = e.freq;
  s.one.fdoa01 = e.epochs[b].doppler - e.epochs[a].doppler;
  s.one.fdoa02 = e.epochs[c].doppler - e.epochs[a].doppler;
  s.hasTargetMeasurements = true;
  return s;
}

}  // namespace

bool FixesAlone(const MeasurementSet& set) {
  return set.kind == SetKind::Epochs || (set.pair.tdoa && set.pair.fdoa);
}

Scenario SetScenario(const MeasurementSet& set) {
  if (set.kind == SetKind::Epochs) {
    const std::size_t n = set.epochs.epochs.size();
    return EpochScenario(set.epochs, 0, n / 2, n - 1);
  }
  Scenario s;
  s.name = set.name;
  const PairSet& p = set.pair;
  s.two.sat1 = p.sat1;
  s.two.sat2 = p.sat2;
  s.two.refStation = p.refStation;
  s.two.freqTarget = p.freqTarget;
  s.two.freqRef = p.freqRef;
  if (p.tdoa) {
    s.two.tdoaTarget = p.tdoa->target;
    s.two.tdoaRef = p.tdoa->ref;
  }
  if (p.fdoa) {
    s.two.fdoaTarget = p.fdoa->target;
    s.two.fdoaRef = p.fdoa->ref;
  }
  s.hasTargetMeasurements = true;
  s.hasReferenceMeasurements = true;
  return s;
}

std::vector<LineSource> SetLineSources(const MeasurementSet& set) {
  std::vector<LineSource> out;
  if (set.kind == SetKind::Pair) {
    const Scenario s = SetScenario(set);
    if (set.pair.tdoa) out.push_back({s, 0, set.name + " tdoa"});
    if (set.pair.fdoa) out.push_back({s, 1, set.name + " fdoa"});
    return out;
  }
  for (std::size_t k = 1; k < set.epochs.epochs.size(); ++k) {
    out.push_back(
        {EpochScenario(set.epochs, 0, k, k), 0, set.name + " epochs 0-" + std::to_string(k)});
  }
  return out;
}

}  // namespace tuka_tool

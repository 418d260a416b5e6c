/*
 * Converts a measurement set into scenarios, either one for the set's own fix or one source per
 * line of position. Sets of epochs go through EpochScenario on both routes, with epoch indices
 * that may repeat. Pair sets are copied field by field, and SetLineSources uses that one copy for
 * both lines.
 */
#include "campaign/set_scenario.h"

#include <string>

namespace tuka_tool {
namespace {

Scenario EpochScenario(const EpochSet& e, std::size_t a, std::size_t b, std::size_t c) {
  Scenario s;
  OneSatelliteMeasurements& m = s.setup.emplace<OneSatelliteMeasurements>();
  m.s0 = e.epochs[a].state;
  m.s1 = e.epochs[b].state;
  m.s2 = e.epochs[c].state;
  m.freq = e.freq;
  // Subtracting epoch a's value cancels an offset common to the epochs: 120, 150 and 170 Hz give
  // 30 and 50.
  m.fdoa01 = e.epochs[b].doppler - e.epochs[a].doppler;
  m.fdoa02 = e.epochs[c].doppler - e.epochs[a].doppler;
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
    // Needs at least one epoch, as n - 1 wraps around at 0. Five epochs pick 0, 2, 4; two pick 0,
    // 1, 1.
    return EpochScenario(set.epochs, 0, n / 2, n - 1);
  }
  Scenario s;
  s.name = set.name;
  const PairSet& p = set.pair;
  TwoSatelliteMeasurements& m = s.setup.emplace<TwoSatelliteMeasurements>();
  m.sat1 = p.sat1;
  m.sat2 = p.sat2;
  m.refStation = p.refStation;
  m.freqTarget = p.freqTarget;
  m.freqRef = p.freqRef;
  if (p.tdoa) {
    m.tdoaTarget = p.tdoa->target;
    m.tdoaRef = p.tdoa->ref;
  }
  if (p.fdoa) {
    m.fdoaTarget = p.fdoa->target;
    m.fdoaRef = p.fdoa->ref;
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

#include "fix/run_fix.h"

#include "fix_constants.h"

namespace tuka_tool {

namespace {

void RunFixExport(const TwoSatelliteMeasurements& m, FixOutcome& outcome) {
  TwoStar_DTFO_DW(&m.sat1, &m.sat2, &m.refStation, &outcome.box, m.tdoaTarget, m.fdoaTarget,
                  m.tdoaRef, m.fdoaRef, m.freqTarget, m.freqRef, &outcome.result);
}

void RunFixExport(const OneSatelliteMeasurements& m, FixOutcome& outcome) {
  SingleStar_DFO_DW(&m.s0, &m.s1, &m.s2, &outcome.box, m.fdoa01, m.fdoa02, m.freq, &outcome.result);
}

}  // namespace

FixOutcome RunFix(const Scenario& scenario) {
  FixOutcome outcome;
  std::visit([&outcome](const auto& m) { RunFixExport(m, outcome); }, scenario.setup);
  return outcome;
}

bool IsCandidate(const GeoPoint& candidate) {
  return !(candidate.lon == tuka::NO_FIX && candidate.lat == tuka::NO_FIX &&
           candidate.height == tuka::NO_FIX);
}

}  // namespace tuka_tool

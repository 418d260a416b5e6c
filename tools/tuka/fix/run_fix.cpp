#include "fix/run_fix.h"

namespace tuka_tool {

FixOutcome RunFix(const Scenario& scenario) {
  FixOutcome outcome;
  if (scenario.setup == Setup::TwoSatellites) {
    const TwoSatelliteMeasurements& m = scenario.two;
    TwoStar_DTFO_DW(&m.sat1, &m.sat2, &m.refStation, &outcome.box, m.tdoaTarget, m.fdoaTarget,
                    m.tdoaRef, m.fdoaRef, m.freqTarget, m.freqRef, &outcome.result);
  } else {
    const OneSatelliteMeasurements& m = scenario.one;
    SingleStar_DFO_DW(&m.s0, &m.s1, &m.s2, &outcome.box, m.fdoa01, m.fdoa02, m.freq,
                      &outcome.result);
  }
  return outcome;
}

bool IsCandidate(const GeoPoint& candidate) {
  return !(candidate.lon == 999.0 && candidate.lat == 999.0 && candidate.height == 999.0);
}

}  // namespace tuka_tool

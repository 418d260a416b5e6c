#include "model/fix_model.h"

#include "fix_equations.h"

namespace tuka_tool {

tuka::MeasurementRows FixRowsAt(const Scenario& s, const tuka::EcefPoint& p) {
  if (s.setup == Setup::TwoSatellites) {
    const TwoSatelliteMeasurements& m = s.two;
    return tuka::EvaluateRows(
        tuka::MakeTwoStarEquations(m.sat1, m.sat2, m.refStation, m.freqTarget, m.freqRef), p);
  }
  const OneSatelliteMeasurements& m = s.one;
  return tuka::EvaluateRows(tuka::MakeSingleStarEquations(m.s0, m.s1, m.s2, m.freq), p);
}

std::array<double, 3> FixModelValues(const Scenario& s, const tuka::EcefPoint& p) {
  const tuka::MeasurementRows rows = FixRowsAt(s, p);
  return {rows.value1, rows.value2, tuka::EllipsoidValue(p)};
}

}  // namespace tuka_tool

/*
 * Evaluates the fix's equations at a point: the scenario's setup variant picks the overload that
 * builds the equation rows for its kind of measurements, and the ellipsoid value is appended as
 * the third entry.
 */
#include "model/fix_model.h"

#include "fix_equations.h"

namespace tuka_tool {

namespace {

tuka::MeasurementRows RowsAt(const TwoSatelliteMeasurements& m, const tuka::EcefPoint& p) {
  return tuka::EvaluateRows(
      tuka::MakeTwoStarEquations(m.sat1, m.sat2, m.refStation, m.freqTarget, m.freqRef), p);
}

tuka::MeasurementRows RowsAt(const OneSatelliteMeasurements& m, const tuka::EcefPoint& p) {
  return tuka::EvaluateRows(tuka::MakeSingleStarEquations(m.s0, m.s1, m.s2, m.freq), p);
}

}  // namespace

tuka::MeasurementRows FixRowsAt(const Scenario& s, const tuka::EcefPoint& p) {
  // The generic lambda compiles only while each alternative of the setup variant has a RowsAt
  // overload.
  return std::visit([&p](const auto& m) { return RowsAt(m, p); }, s.setup);
}

std::array<double, 3> FixModelValues(const Scenario& s, const tuka::EcefPoint& p) {
  const tuka::MeasurementRows rows = FixRowsAt(s, p);
  return {rows.value1, rows.value2, tuka::EllipsoidValue(p)};
}

}  // namespace tuka_tool

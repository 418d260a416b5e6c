/*
 * Compares a position with the measurements by evaluating the fix model there and subtracting the
 * measured pair, which has the model's units and row order. Overloads on the setup type choose
 * that pair and the first row's tolerance.
 */
#include "model/measurement_fit.h"

#include <cmath>

#include "geodetic_conversion.h"
#include "measurement_models.h"
#include "model/fix_model.h"

namespace tuka_tool {

namespace {

// The measured values that rows 1 and 2 of the fix model compare with, and
// the tolerance of row 1 (row 2 is always a frequency).
std::array<double, 2> Measured(const TwoSatelliteMeasurements& m) {
  // Seconds times the speed of light give metres, as in row 1 of the model: 1 ns is about 0.3 m.
  return {(m.tdoaTarget - m.tdoaRef) * tuka::LIGHT_SPEED, m.fdoaTarget - m.fdoaRef};
}
std::array<double, 2> Measured(const OneSatelliteMeasurements& m) { return {m.fdoa01, m.fdoa02}; }

double FirstRowTolerance(const TwoSatelliteMeasurements&) { return FIT_RANGE_M; }
double FirstRowTolerance(const OneSatelliteMeasurements&) { return FIT_FREQUENCY_HZ; }

}  // namespace

MeasurementMisfit MisfitAt(const Scenario& scenario, const GeoPoint& position) {
  const std::array<double, 3> model = FixModelValues(scenario, tuka::GeodeticToEcef(position));
  const std::array<double, 2> measured =
      std::visit([](const auto& m) { return Measured(m); }, scenario.setup);
  // The ellipsoid value model[2] is not compared; FitsMeasurements bounds the height instead.
  return {model[0] - measured[0], model[1] - measured[1]};
}

bool FitsMeasurements(const Scenario& scenario, const GeoPoint& position) {
  // Written as a negated <= so that a NaN height is refused; NaN misfits fail the comparisons
  // below in the same way.
  if (!(std::fabs(position.height) <= FIT_HEIGHT_M)) return false;
  const MeasurementMisfit misfit = MisfitAt(scenario, position);
  const double firstBound =
      std::visit([](const auto& m) { return FirstRowTolerance(m); }, scenario.setup);
  return std::fabs(misfit.first) <= firstBound && std::fabs(misfit.second) <= FIT_FREQUENCY_HZ;
}

}  // namespace tuka_tool

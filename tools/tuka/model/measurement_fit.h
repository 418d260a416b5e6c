// How well a position explains a scenario's two measured differences: the
// test that tells a second solution of the fix from a candidate that the
// refinement left somewhere else.
#pragma once

#include "DLL_TUKA.h"
#include "scenario/scenario.h"

namespace tuka_tool {

// Model minus measured at a position, for the two equations of the fix:
// two satellites, the calibrated range difference (m) and frequency
// difference (Hz); one satellite, the two frequency differences (Hz).
struct MeasurementMisfit {
  double first;
  double second;
};

MeasurementMisfit MisfitAt(const Scenario& scenario, const GeoPoint& position);

// Largest misfits of a position that solves the measurements: a nanosecond
// and a half of time difference and a millihertz, far above what 20
// refinement passes leave at a crossing of the lines, far below what a
// kilometre away gives.
inline constexpr double FIT_RANGE_M = 0.5;
inline constexpr double FIT_FREQUENCY_HZ = 1.0e-3;
// And its height: the lines lie on the ellipsoid.
inline constexpr double FIT_HEIGHT_M = 1000.0;

// Whether `position` solves the scenario's measurements within those bounds.
bool FitsMeasurements(const Scenario& scenario, const GeoPoint& position);

}  // namespace tuka_tool

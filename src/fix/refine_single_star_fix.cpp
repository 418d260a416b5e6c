/*
 * Refines a candidate against two Doppler differences that share epoch 0. The states and frequency
 * are bundled once, then RefineOnEllipsoid calls EvaluateRows in each pass at its current
 * estimate, so values and gradients must describe the same point.
 */
#include "fix_equations.h"
#include "geodetic_conversion.h"
#include "line_of_sight.h"
#include "measurement_models.h"
#include "refine_fix.h"
#include "refinement_frame.h"
#include "vector3.h"

namespace tuka {

SingleStarEquations MakeSingleStarEquations(const SatState& s0, const SatState& s1,
                                            const SatState& s2, double freq) {
  return {s0, s1, s2, freq / LIGHT_SPEED, freq};
}

MeasurementRows EvaluateRows(const SingleStarEquations& eq, const EcefPoint& p) {
  const EcefPoint d0 = LineOfSightRateGradient(LineOfSightFrom(eq.s0, p), VelocityOf(eq.s0));
  const EcefPoint d1 = LineOfSightRateGradient(LineOfSightFrom(eq.s1, p), VelocityOf(eq.s1));
  const EcefPoint d2 = LineOfSightRateGradient(LineOfSightFrom(eq.s2, p), VelocityOf(eq.s2));
  MeasurementRows rows;
  rows.value1 = DopplerDifference(p, eq.s0, eq.s1, eq.freq);
  // DopplerDifference uses directions from the point to the satellite, opposite to the sight
  // units. That flips the sign, so its second-minus-first rates differentiate to d0 - d1.
  rows.gradient1 = Scale(eq.nu, Difference(d0, d1));
  rows.value2 = DopplerDifference(p, eq.s0, eq.s2, eq.freq);
  rows.gradient2 = Scale(eq.nu, Difference(d0, d2));
  return rows;
}

void RefineSingleStarFix(const SatState& s0, const SatState& s1, const SatState& s2, double fdoa01,
                         double fdoa02, double freq, GeoPoint& candidate) {
  const SingleStarEquations equations = MakeSingleStarEquations(s0, s1, s2, freq);
  RefineOnEllipsoid(equations, fdoa01, fdoa02, candidate);
}

}  // namespace tuka

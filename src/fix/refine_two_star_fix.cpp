/*
 * Refines a candidate against one range row and one Doppler row, each taken relative to the
 * reference station. The station's position is converted once, and RefineOnEllipsoid then
 * evaluates both rows at every new estimate.
 */
#include "fix_equations.h"
#include "geodetic_conversion.h"
#include "line_of_sight.h"
#include "measurement_models.h"
#include "refine_fix.h"
#include "refinement_frame.h"
#include "vector3.h"

namespace tuka {

TwoStarEquations MakeTwoStarEquations(const SatState& sat1, const SatState& sat2,
                                      const GeoPoint& refStation, double freqTarget,
                                      double freqRef) {
  // The scale nu takes freqTarget because only the emitter's Doppler term varies with the
  // estimate; freqRef affects the station's constant term alone.
  return {sat1, sat2, GeodeticToEcef(refStation), freqTarget / LIGHT_SPEED, freqTarget, freqRef};
}

MeasurementRows EvaluateRows(const TwoStarEquations& eq, const EcefPoint& p) {
  const LineOfSight sight1 = LineOfSightFrom(eq.sat1, p);
  const LineOfSight sight2 = LineOfSightFrom(eq.sat2, p);
  const EcefPoint pos1 = PositionOf(eq.sat1);
  const EcefPoint pos2 = PositionOf(eq.sat2);
  const EcefPoint d1 = LineOfSightRateGradient(sight1, VelocityOf(eq.sat1));
  const EcefPoint d2 = LineOfSightRateGradient(sight2, VelocityOf(eq.sat2));
  MeasurementRows rows;
  rows.value1 = RangeDifference(p, pos1, pos2) - RangeDifference(eq.reference, pos1, pos2);
  // The station's range term does not depend on p, so it drops out. Moving p away from a satellite
  // lengthens that range along its sight unit, hence sat2 minus sat1.
  rows.gradient1 = Difference(sight2.unit, sight1.unit);
  rows.value2 = DopplerDifference(p, eq.sat1, eq.sat2, eq.freqTarget) -
                DopplerDifference(eq.reference, eq.sat1, eq.sat2, eq.freqRef);
  rows.gradient2 = Scale(eq.nu, Difference(d1, d2));
  return rows;
}

void RefineTwoStarFix(const SatState& sat1, const SatState& sat2, const GeoPoint& refStation,
                      double tdoaTarget, double fdoaTarget, double tdoaRef, double fdoaRef,
                      double freqTarget, double freqRef, GeoPoint& candidate) {
  const TwoStarEquations equations =
      MakeTwoStarEquations(sat1, sat2, refStation, freqTarget, freqRef);
  // The range row is in metres, so the time difference is converted: 3e-6 s minus 1e-6 s becomes
  // about 599.6 m.
  RefineOnEllipsoid(equations, (tdoaTarget - tdoaRef) * LIGHT_SPEED, fdoaTarget - fdoaRef,
                    candidate);
}

}  // namespace tuka

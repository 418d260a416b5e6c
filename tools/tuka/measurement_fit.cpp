/*
 * Compares the measurements a position would give with those recorded, and accepts the position if
 * both differences and its height are within bounds. FitsMeasurements rests on MisfitAt, whose
 * first value is in metres for two satellites and in hertz for one.
 */
#include "measurement_fit.h"

#include <cmath>

#include "geodetic_conversion.h"
#include "measurement_models.h"

namespace tuka_tool {

MeasurementMisfit MisfitAt(const Scenario& scenario, const GeoPoint& position) {
  const tuka::EcefPoint x = tuka::GeodeticToEcef(position);
  if (scenario.setup == Setup::TwoSatellites) {
    const TwoSatelliteMeasurements& m = scenario.two;
    const tuka::EcefPoint r = tuka::GeodeticToEcef(m.refStation);
    const tuka::EcefPoint p1 = tuka::PositionOf(m.sat1);
    const tuka::EcefPoint p2 = tuka::PositionOf(m.sat2);
    const double range = tuka::RangeDifference(x, p1, p2) - tuka::RangeDifference(r, p1, p2);
    const double doppler = tuka::DopplerDifference(x, m.sat1, m.sat2, m.freqTarget) -
                           tuka::DopplerDifference(r, m.sat1, m.sat2, m.freqRef);
    // The recorded time difference becomes a range: 1 microsecond is about 300 m.
    return {range - (m.tdoaTarget - m.tdoaRef) * tuka::LIGHT_SPEED,
            doppler - (m.fdoaTarget - m.fdoaRef)};
  }
  const OneSatelliteMeasurements& m = scenario.one;
  return {tuka::DopplerDifference(x, m.s0, m.s1, m.freq) - m.fdoa01,
          tuka::DopplerDifference(x, m.s0, m.s2, m.freq) - m.fdoa02};
}

bool FitsMeasurements(const Scenario& scenario, const GeoPoint& position) {
  // Written as a negated <= so that a NaN height is rejected too.
  if (!(std::fabs(position.height) <= FIT_HEIGHT_M)) return false;
  const MeasurementMisfit misfit = MisfitAt(scenario, position);
  // The bound must follow the unit of the first misfit.
  const double firstBound = scenario.setup == Setup::TwoSatellites ? FIT_RANGE_M : FIT_FREQUENCY_HZ;
  return std::fabs(misfit.first) <= firstBound && std::fabs(misfit.second) <= FIT_FREQUENCY_HZ;
}

}  // namespace tuka_tool

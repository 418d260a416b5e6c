/*
 * Evaluates at a point the two modelled differences of a scenario and a third value for the
 * Earth's ellipsoid, in the row order of FixJacobian.
 */
#include "fix_model.h"

#include "geodetic_conversion.h"
#include "measurement_models.h"

namespace tuka_tool {

std::array<double, 3> FixModelValues(const Scenario& s, const tuka::EcefPoint& p) {
  // On the ellipsoid g equals EARTH_A: the equatorial point x = EARTH_A, y = z = 0 gives EARTH_A
  // squared over EARTH_A.
  const double g =
      (p.x * p.x + p.y * p.y) / tuka::EARTH_A + p.z * p.z / (tuka::EARTH_A * tuka::ONE_MINUS_E2);
  if (s.setup == Setup::OneSatellite) {
    const OneSatelliteMeasurements& m = s.one;
    return {tuka::DopplerDifference(p, m.s0, m.s1, m.freq),
            tuka::DopplerDifference(p, m.s0, m.s2, m.freq), g};
  }
  const TwoSatelliteMeasurements& m = s.two;
  const tuka::EcefPoint r = tuka::GeodeticToEcef(m.refStation);
  const tuka::EcefPoint p1 = tuka::PositionOf(m.sat1);
  const tuka::EcefPoint p2 = tuka::PositionOf(m.sat2);
  // The station's own difference is subtracted from each value, at its own carrier freqRef for the
  // Doppler.
  return {tuka::RangeDifference(p, p1, p2) - tuka::RangeDifference(r, p1, p2),
          tuka::DopplerDifference(p, m.sat1, m.sat2, m.freqTarget) -
              tuka::DopplerDifference(r, m.sat1, m.sat2, m.freqRef),
          g};
}

}  // namespace tuka_tool

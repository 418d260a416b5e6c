/*
 * Splits the satellite's velocity into the part along the line of sight, which is the range rate,
 * and the part across it.
 */
#include "line_of_sight_terms.h"

#include "geodetic_conversion.h"
#include "vector3.h"

namespace tuka_tool {

LineOfSightTerms LineOfSightAt(const tuka::EcefPoint& p, const SatState& satellite) {
  const tuka::EcefPoint offset = tuka::Difference(tuka::PositionOf(satellite), p);
  const double range = tuka::Norm(offset);
  const tuka::EcefPoint toward = tuka::Scale(1.0 / range, offset);
  const tuka::EcefPoint velocity = tuka::VelocityOf(satellite);
  const double rate = tuka::Dot(velocity, toward);
  // Taking away the radial part leaves the velocity perpendicular to toward.
  const tuka::EcefPoint across = tuka::Difference(velocity, tuka::Scale(rate, toward));
  return {range, toward, rate, tuka::Scale(1.0 / range, across)};
}

}  // namespace tuka_tool

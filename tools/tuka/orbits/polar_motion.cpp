/*
 * Applies both pole offsets as one combined matrix: the yp_rad turn about x acts first, then the
 * xp_rad turn about y.
 */
#include "orbits/polar_motion.h"

#include <cmath>

namespace tuka_tool {

void ApplyPolarMotion(double xp_rad, double yp_rad, double (&v)[3]) {
  const double cx = std::cos(xp_rad), sx = std::sin(xp_rad);
  const double cy = std::cos(yp_rad), sy = std::sin(yp_rad);
  // Copied first because the output rows still need the old components while v is overwritten.
  const double x = v[0], y = v[1], z = v[2];
  v[0] = cx * x + sx * sy * y + sx * cy * z;
  v[1] = cy * y - sy * z;
  v[2] = -sx * x + cx * sy * y + cx * cy * z;
}

}  // namespace tuka_tool

/*
 * Rotates a satellite state about the Earth's axis by sidereal time, converts it to metres,
 * removes the Earth's spin from the velocity and then applies polar motion.
 */
#include "orbits/teme_to_earth_fixed.h"

#include <cmath>

#include "orbits/gmst.h"
#include "orbits/polar_motion.h"

namespace tuka_tool {
namespace {

constexpr double kArcsecond_rad = 3.14159265358979323846 / (180.0 * 3600.0);

}  // namespace

EarthFixedState TemeToEarthFixed(const double (&r_km)[3], const double (&v_km_s)[3],
                                 const UtcInstant& t, const EarthOrientation& orientation) {
  // dut1_s is in seconds and the fraction in days, hence the division.
  const double theta =
      GreenwichMeanSiderealTime(t.julian_day_whole, t.day_fraction + orientation.dut1_s / 86400.0);
  const double c = std::cos(theta), s = std::sin(theta);
  EarthFixedState out{};
  out.r_m[0] = (c * r_km[0] + s * r_km[1]) * 1000.0;
  out.r_m[1] = (-s * r_km[0] + c * r_km[1]) * 1000.0;
  out.r_m[2] = r_km[2] * 1000.0;
  // With w along z, -w x r is (+w y, -w x, 0). It takes the rotated position in metres, so out.r_m
  // must be filled first and not yet moved by polar motion.
  out.v_m_s[0] = (c * v_km_s[0] + s * v_km_s[1]) * 1000.0 + kEarthRotation_rad_s * out.r_m[1];
  out.v_m_s[1] = (-s * v_km_s[0] + c * v_km_s[1]) * 1000.0 - kEarthRotation_rad_s * out.r_m[0];
  out.v_m_s[2] = v_km_s[2] * 1000.0;
  const double xp = orientation.xp_arcsec * kArcsecond_rad;
  const double yp = orientation.yp_arcsec * kArcsecond_rad;
  if (xp != 0.0 || yp != 0.0) {
    ApplyPolarMotion(xp, yp, out.r_m);
    ApplyPolarMotion(xp, yp, out.v_m_s);
  }
  return out;
}

}  // namespace tuka_tool

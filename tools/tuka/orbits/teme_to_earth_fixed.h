// From SGP4's frame (TEME: true equator, mean equinox) to the Earth-fixed
// frame that the library uses.
#pragma once

#include "orbits/utc_instant.h"

namespace tuka_tool {

// Earth orientation at the instant, from the IERS bulletins; all zero when
// unknown (see docs/orbits.md for what that costs).
struct EarthOrientation {
  double dut1_s = 0.0;     // UT1 - UTC
  double xp_arcsec = 0.0;  // polar motion
  double yp_arcsec = 0.0;
};

struct EarthFixedState {
  double r_m[3];
  double v_m_s[3];
};

// Angular rate of the Earth, rad/s, for the velocity transformation.
constexpr double kEarthRotation_rad_s = 7.292115146706979e-5;

// Given a TEME state (km, km/s) at UTC instant `t`, returns the Earth-fixed
// state in metres and metres per second: rotation by GMST (IAU 1982) of
// UT1 = UTC + dut1, v = R v_teme - w x r, then polar motion.
EarthFixedState TemeToEarthFixed(const double (&r_km)[3], const double (&v_km_s)[3],
                                 const UtcInstant& t, const EarthOrientation& orientation);

}  // namespace tuka_tool

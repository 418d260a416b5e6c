// States in the reference frames ephemerides are written in (EME2000, GCRF,
// TEME, ITRF) turned into the Earth-fixed frame of the library, with ERFA's
// IAU 2006/2000A models (CIO based) for the celestial frames.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "io/utc_instant.h"
#include "orbits/teme_to_earth_fixed.h"

namespace tuka_tool {

enum class ReferenceFrame { kEme2000, kGcrf, kTeme, kItrf };

// "EME2000" (or "J2000"), "GCRF" (or "ICRF", the same axes about the
// Earth), "TEME", "ITRF" and its realisations
// ("ITRF2014", "ITRF-93", ...); nothing for any other name.
std::optional<ReferenceFrame> ParseReferenceFrame(const std::string& name);
const char* ReferenceFrameName(ReferenceFrame frame);

// The precession-nutation matrix of the last instant and its rate, which
// a caller converting a series of close instants may keep: evaluating the
// series is most of the cost, and within five minutes the matrix carried on
// at its rate is good to 0.2 mm at geostationary distance.
struct CelestialCache {
  bool valid = false;
  double tt_days = 0.0;  // TT days from J2000 where it was evaluated
  double c2i[3][3] = {};
  double c2i_rate[3][3] = {};  // per second
};

// Given a state in `frame` (m, m/s) at UTC instant `t`, returns it
// Earth-fixed. GCRF: r = W R3(ERA) C r_GCRS (C from eraC2i06a, ERA of UT1 =
// UTC + dut1, W polar motion with the TIO locator), v = W (R3(ERA) (C v +
// dC/dt r) - w z x R3(ERA) C r) with w the rate of the Earth rotation angle
// and dC/dt the precession-nutation's (numerical, over a minute); EME2000:
// first the frame bias to GCRS (eraBp06); TEME: TemeToEarthFixed; ITRF: as
// given. `beyond_table` as TaiMinusUtc_s sets it.
EarthFixedState ToEarthFixed(const double (&r_m)[3], const double (&v_m_s)[3], ReferenceFrame frame,
                             const UtcInstant& t, const EarthOrientation& orientation,
                             bool& beyond_table, CelestialCache* cache = nullptr);

// d(Earth-fixed state)/d(state in `frame`) at `t`, 6x6 row by row: the
// conversion is linear in the state, so a covariance C becomes J C J^T.
std::array<double, 36> ToEarthFixedJacobian(ReferenceFrame frame, const UtcInstant& t,
                                            const EarthOrientation& orientation, bool& beyond_table,
                                            CelestialCache* cache = nullptr);

}  // namespace tuka_tool

#include "orbits/inertial_to_earth_fixed.h"

#include <erfa.h>

#include <cmath>

#include "orbits/time_scale.h"

namespace tuka_tool {
namespace {

constexpr double kArcsecond_rad = 3.14159265358979323846 / (180.0 * 3600.0);
// The rate of the Earth rotation angle (IERS Conventions 2010, 5.4.4).
constexpr double kEraRate_rad_s = 2.0 * 3.14159265358979323846 * 1.00273781191135448 / 86400.0;

void Apply(const double (&m)[3][3], const double (&in)[3], double (&out)[3]) {
  for (int i = 0; i < 3; ++i) out[i] = m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2];
}

constexpr double kCacheSpan_s = 300.0;

EarthFixedState FromCelestial(const double (&r)[3], const double (&v)[3], bool eme2000,
                              const UtcInstant& t, const EarthOrientation& orientation,
                              bool& beyond_table, CelestialCache* cache) {
  double tai1 = 0, tai2 = 0, tt1 = 0, tt2 = 0, ut11 = 0, ut12 = 0;
  double tai_utc = TaiMinusUtc_s(t, beyond_table);
  // TAI and TT from UTC by the table's TAI - UTC; UT1 = UTC + dut1.
  tai1 = t.julian_day_whole;
  tai2 = t.day_fraction + tai_utc / 86400.0;
  eraTaitt(tai1, tai2, &tt1, &tt2);
  ut11 = t.julian_day_whole;
  ut12 = t.day_fraction + orientation.dut1_s / 86400.0;
  double gcrs_r[3] = {r[0], r[1], r[2]}, gcrs_v[3] = {v[0], v[1], v[2]};
  if (eme2000) {
    // rb turns GCRS into the mean J2000 frame: its transpose turns back.
    double rb[3][3], rp[3][3], rbp[3][3], rbt[3][3];
    eraBp06(tt1, tt2, rb, rp, rbp);
    eraTr(rb, rbt);
    Apply(rbt, r, gcrs_r);
    Apply(rbt, v, gcrs_v);
  }
  // The celestial-to-intermediate matrix C and its rate (precession and
  // nutation, about 1e-11 rad/s: 0.3 mm/s at geostationary distance, by a
  // central difference over a minute, where the series are smooth); or the
  // cache's, carried on linearly within kCacheSpan_s of where it was
  // evaluated (the rate's own change leaves under 0.2 mm at geostationary
  // distance there).
  double c2i[3][3], c2i_rate[3][3];
  const double tt_days = (tt1 - 2451545.0) + tt2;
  if (cache != nullptr && cache->valid &&
      std::fabs(tt_days - cache->tt_days) * 86400.0 <= kCacheSpan_s) {
    const double dt_s = (tt_days - cache->tt_days) * 86400.0;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        c2i_rate[i][j] = cache->c2i_rate[i][j];
        c2i[i][j] = cache->c2i[i][j] + dt_s * c2i_rate[i][j];
      }
  } else {
    eraC2i06a(tt1, tt2, c2i);
    double c2i_before[3][3], c2i_after[3][3];
    constexpr double kStep_s = 60.0;
    eraC2i06a(tt1, tt2 - kStep_s / 86400.0, c2i_before);
    eraC2i06a(tt1, tt2 + kStep_s / 86400.0, c2i_after);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        c2i_rate[i][j] = (c2i_after[i][j] - c2i_before[i][j]) / (2.0 * kStep_s);
    if (cache != nullptr) {
      cache->valid = true;
      cache->tt_days = tt_days;
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
          cache->c2i[i][j] = c2i[i][j];
          cache->c2i_rate[i][j] = c2i_rate[i][j];
        }
    }
  }
  double c2i_rate_r[3] = {0, 0, 0};  // dC/dt r, in the intermediate frame
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) c2i_rate_r[i] += c2i_rate[i][j] * gcrs_r[j];
  double c2tirs[3][3];
  eraCr(c2i, c2tirs);
  eraRz(eraEra00(ut11, ut12), c2tirs);
  double pom[3][3];
  eraPom00(orientation.xp_arcsec * kArcsecond_rad, orientation.yp_arcsec * kArcsecond_rad,
           eraSp00(tt1, tt2), pom);
  double tirs_r[3], tirs_v[3];
  Apply(c2tirs, gcrs_r, tirs_r);
  Apply(c2tirs, gcrs_v, tirs_v);
  double era_only[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  eraRz(eraEra00(ut11, ut12), era_only);
  double rate_tirs[3];
  Apply(era_only, c2i_rate_r, rate_tirs);
  for (int k = 0; k < 3; ++k) tirs_v[k] += rate_tirs[k];
  // The Earth turns about the intermediate pole, the z axis of this frame.
  tirs_v[0] += kEraRate_rad_s * tirs_r[1];
  tirs_v[1] -= kEraRate_rad_s * tirs_r[0];
  EarthFixedState out{};
  Apply(pom, tirs_r, out.r_m);
  Apply(pom, tirs_v, out.v_m_s);
  return out;
}

}  // namespace

std::optional<ReferenceFrame> ParseReferenceFrame(const std::string& name) {
  if (name == "EME2000" || name == "J2000") return ReferenceFrame::kEme2000;
  // The ICRF's axes about the Earth's centre are the GCRF's.
  if (name == "GCRF" || name == "ICRF") return ReferenceFrame::kGcrf;
  if (name == "TEME") return ReferenceFrame::kTeme;
  if (name.rfind("ITRF", 0) == 0) return ReferenceFrame::kItrf;
  return std::nullopt;
}

const char* ReferenceFrameName(ReferenceFrame frame) {
  switch (frame) {
    case ReferenceFrame::kEme2000:
      return "EME2000";
    case ReferenceFrame::kGcrf:
      return "GCRF";
    case ReferenceFrame::kTeme:
      return "TEME";
    default:
      return "ITRF";
  }
}

EarthFixedState ToEarthFixed(const double (&r_m)[3], const double (&v_m_s)[3], ReferenceFrame frame,
                             const UtcInstant& t, const EarthOrientation& orientation,
                             bool& beyond_table, CelestialCache* cache) {
  switch (frame) {
    case ReferenceFrame::kItrf:
      return {{r_m[0], r_m[1], r_m[2]}, {v_m_s[0], v_m_s[1], v_m_s[2]}};
    case ReferenceFrame::kTeme: {
      const double r_km[3] = {r_m[0] / 1000.0, r_m[1] / 1000.0, r_m[2] / 1000.0};
      const double v_km_s[3] = {v_m_s[0] / 1000.0, v_m_s[1] / 1000.0, v_m_s[2] / 1000.0};
      return TemeToEarthFixed(r_km, v_km_s, t, orientation);
    }
    default:
      return FromCelestial(r_m, v_m_s, frame == ReferenceFrame::kEme2000, t, orientation,
                           beyond_table, cache);
  }
}

std::array<double, 36> ToEarthFixedJacobian(ReferenceFrame frame, const UtcInstant& t,
                                            const EarthOrientation& orientation, bool& beyond_table,
                                            CelestialCache* cache) {
  CelestialCache own;
  if (cache == nullptr) cache = &own;
  std::array<double, 36> jacobian{};
  for (int column = 0; column < 6; ++column) {
    double r[3] = {0, 0, 0}, v[3] = {0, 0, 0};
    (column < 3 ? r : v)[column % 3] = 1.0;
    const EarthFixedState out = ToEarthFixed(r, v, frame, t, orientation, beyond_table, cache);
    for (int row = 0; row < 3; ++row) {
      jacobian[row * 6 + column] = out.r_m[row];
      jacobian[(row + 3) * 6 + column] = out.v_m_s[row];
    }
  }
  return jacobian;
}

}  // namespace tuka_tool

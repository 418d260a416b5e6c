/*
 * Computes position and velocity at a time in minutes from the epoch, in three stages that feed
 * one another. Secular gravity and drag first move the mean elements; deep-space and long-period
 * corrections then recast them in equinoctial form; last, Kepler's equation and the J2
 * short-period terms give the vectors. The model is read but not changed, and the optional cache
 * is handed to the deep-space step. A failed check ends the call with its status and zero vectors.
 */
#include <cmath>

#include "orbits/angle_turn.h"
#include "orbits/deep_space.h"
#include "orbits/sgp4.h"
#include "orbits/sin_cos.h"
#include "orbits/wgs72.h"

namespace tuka_tool {
namespace {

constexpr double kPi = 3.14159265358979323846;

TemeState Failed(Sgp4Status status) {
  TemeState state;
  state.status = status;
  return state;
}

// Mean elements at `t` with the secular gravity and drag terms; `tempa`,
// `tempe` and `templ` are the drag's factors on a, e and the mean longitude.
struct SecularState {
  MeanElements mean;
  double tempa, tempe, templ;
};

// At t = 0 the elements come back unchanged to rounding, with tempa 1 and tempe and templ 0. The
// drag factors are returned beside the elements, not applied, because the deep-space step comes
// first.
SecularState SecularGravityAndDrag(const Sgp4Model& s, double t) {
  const double xmdf = s.mo + s.mdot * t;
  const double argpdf = s.argpo + s.argpdot * t;
  const double nodedf = s.nodeo + s.nodedot * t;
  const double t2 = t * t;
  SecularState out{};
  out.mean = {s.ecco, s.inclo, nodedf + s.nodecf * t2, argpdf, xmdf, s.no_unkozai};
  out.tempa = 1.0 - s.cc1 * t;
  out.tempe = s.bstar * s.cc4 * t;
  out.templ = s.t2cof * t2;
  if (!s.simple_drag) {
    const double delomg = s.omgcof * t;
    double sin_xmdf = 0.0, cos_xmdf = 0.0, sin_m = 0.0, cos_m = 0.0;
    SinCos(xmdf, sin_xmdf, cos_xmdf);
    const double delmtemp = 1.0 + s.eta * cos_xmdf;
    const double delm = s.xmcof * (delmtemp * delmtemp * delmtemp - s.delmo);
    const double temp = delomg + delm;
    // The same amount is added to the mean anomaly and taken from the perigee, so their sum, and
    // with it the mean longitude, is untouched.
    out.mean.m = xmdf + temp;
    out.mean.argp = argpdf - temp;
    const double t3 = t2 * t, t4 = t3 * t;
    out.tempa = out.tempa - s.d2 * t2 - s.d3 * t3 - s.d4 * t4;
    // Uses the mean anomaly just corrected, not xmdf; sinmao is its sine at the epoch, so the term
    // starts from zero.
    SinCos(out.mean.m, sin_m, cos_m);
    out.tempe = out.tempe + s.bstar * s.cc5 * (sin_m - s.sinmao);
    out.templ = out.templ + s.t3cof * t3 + t4 * (s.t4cof + t * s.t5cof);
  }
  return out;
}

// The orbit after the long-period terms, in equinoctial form, with what the
// short periodics need of the inclination.
struct LongPeriodState {
  double am, nm;      // semi-major axis (Earth radii), mean motion (rad/min)
  double axnl, aynl;  // e cos(argp), e sin(argp) + J3 term
  double u;           // mean longitude less the node, in a turn
  double node, i;     // radians
  double sinip, cosip;
  double con41, x1mth2, x7thm1;
};

// Works on sec in place and fills out; on a failure status out may be partly filled and must not
// be used.
Sgp4Status LongPeriodic(const Sgp4Model& s, double t, ResonanceCache* cache, SecularState& sec,
                        LongPeriodState& out) {
  const double xke = wgs72::Xke();
  MeanElements& m = sec.mean;
  // Comes before the tests on mean motion and eccentricity, so these judge the elements after the
  // deep-space step.
  if (s.deep_space) ApplyDeepSpaceSecular(s, t, m, cache);
  if (m.n <= 0.0) return Sgp4Status::kMeanMotion;
  // Drag has taken the semi-major axis through zero: the theory would square
  // the factor back to a positive orbit far beyond the decay.
  if (sec.tempa <= 0.0) return Sgp4Status::kDecayed;
  const double cube_root = std::cbrt(xke / m.n);
  // Drag scales the axis by tempa squared: 0.99 shrinks it to 0.9801 of its size. The mean motion
  // is then taken from the new axis, so Kepler's third law still holds between them.
  out.am = cube_root * cube_root * sec.tempa * sec.tempa;
  out.nm = xke / (out.am * std::sqrt(out.am));
  m.e -= sec.tempe;
  if (m.e >= 1.0 || m.e < -0.001 || !std::isfinite(out.am)) return Sgp4Status::kMeanEccentricity;
  // Values from -0.001 up to this floor are accepted and raised to it, so a slight overshoot of
  // the drag term does not fail a nearly circular orbit.
  if (m.e < 1.0e-6) m.e = 1.0e-6;
  m.m += s.no_unkozai * sec.templ;
  const double xlm = WithinTurn(m.m + m.argp + m.node);
  m.node = WithinTurn(m.node);
  m.argp = WithinTurn(m.argp);
  // Rebuilt from the wrapped longitude, so the three angles still add up to it, apart from whole
  // turns.
  m.m = WithinTurn(xlm - m.argp - m.node);

  double aycof = s.aycof, xlcof = s.xlcof;
  out.sinip = s.sinio;
  out.cosip = s.cosio;
  out.con41 = s.con41;
  out.x1mth2 = s.x1mth2;
  out.x7thm1 = s.x7thm1;
  // The periodics change the inclination, so everything derived from it is formed again here;
  // near-Earth orbits keep the values from initialisation.
  if (s.deep_space) {
    ApplyLunarSolarPeriodics(s.lunar_solar, t, m);
    // A negative inclination is the same orbit seen from the opposite node. With i = -0.01, node 1
    // and argp 2, the result is 0.01, 4.1416 and -1.1416, and node plus argp is still 3.
    if (m.i < 0.0) {
      m.i = -m.i;
      m.node += kPi;
      m.argp -= kPi;
    }
    if (m.e < 0.0 || m.e > 1.0) return Sgp4Status::kPerturbedEccentricity;
    SinCos(m.i, out.sinip, out.cosip);
    aycof = -0.5 * wgs72::kJ3OverJ2 * out.sinip;
    const double one_plus_cos = std::fabs(out.cosip + 1.0) > 1.5e-12 ? out.cosip + 1.0 : 1.5e-12;
    xlcof = -0.25 * wgs72::kJ3OverJ2 * out.sinip * (3.0 + 5.0 * out.cosip) / one_plus_cos;
    const double cosisq = out.cosip * out.cosip;
    out.con41 = 3.0 * cosisq - 1.0;
    out.x1mth2 = 1.0 - cosisq;
    out.x7thm1 = 7.0 * cosisq - 1.0;
  }
  double sin_argp = 0.0, cos_argp = 0.0;
  SinCos(m.argp, sin_argp, cos_argp);
  out.axnl = m.e * cos_argp;
  const double temp = 1.0 / (out.am * (1.0 - m.e * m.e));
  out.aynl = m.e * sin_argp + temp * aycof;
  const double xl = m.m + m.argp + m.node + temp * xlcof * out.axnl;
  out.u = WithinTurn(xl - m.node);
  out.node = m.node;
  out.i = m.i;
  return Sgp4Status::kOk;
}

// Eccentric longitude from Kepler's equation in the equinoctial form, the
// Newton steps bounded as the 2006 revision bounds them; returns sin and cos
// of the solution, turned along with each step rather than recomputed.
void SolveKepler(double u, double axnl, double aynl, double& sineo1, double& coseo1) {
  double eo1 = u;
  SinCos(u, sineo1, coseo1);
  for (int iteration = 1; iteration <= 10; ++iteration) {
    double tem5 = 1.0 - coseo1 * axnl - sineo1 * aynl;
    tem5 = (u - aynl * coseo1 + axnl * sineo1 - eo1) / tem5;
    // Returns before applying the step just computed, so at most nine steps are taken and sineo1
    // and coseo1 belong to the current eo1.
    if (std::fabs(tem5) < 1.0e-12 || iteration == 10) return;
    // Limits the step for eccentric orbits, where the derivative can come near zero: 1.7 becomes
    // 0.95.
    if (std::fabs(tem5) >= 0.95) tem5 = tem5 > 0.0 ? 0.95 : -0.95;
    eo1 += tem5;
    // eo1 is kept up to date for the case where the turn is declined and sine and cosine are
    // computed afresh.
    if (!TurnAngleSlightly(tem5, sineo1, coseo1)) SinCos(eo1, sineo1, coseo1);
  }
}

// Position and velocity from the long-period state, with the short-period
// terms of J2.
TemeState ShortPeriodic(const LongPeriodState& lp) {
  const double xke = wgs72::Xke(), am = lp.am, axnl = lp.axnl, aynl = lp.aynl;
  double sineo1 = 0.0, coseo1 = 0.0;
  SolveKepler(lp.u, axnl, aynl, sineo1, coseo1);
  const double ecose = axnl * coseo1 + aynl * sineo1;
  const double esine = axnl * sineo1 - aynl * coseo1;
  const double el2 = axnl * axnl + aynl * aynl;
  const double pl = am * (1.0 - el2);
  // Must precede the square roots of pl and 1 - el2, both negative once el2 exceeds 1; axnl = 0.8
  // with aynl = 0.7 gives 1.13.
  if (pl < 0.0) return Failed(Sgp4Status::kSemiLatusRectum);
  const double rl = am * (1.0 - ecose);
  const double inverse_rl = 1.0 / rl, inverse_pl = 1.0 / pl;
  const double rdotl = std::sqrt(am) * esine * inverse_rl;
  const double rvdotl = std::sqrt(pl) * inverse_rl;
  const double betal = std::sqrt(1.0 - el2);
  const double temp = esine / (1.0 + betal);
  const double am_over_rl = am * inverse_rl;
  const double sinu = am_over_rl * (sineo1 - aynl - axnl * temp);
  const double cosu = am_over_rl * (coseo1 - axnl + aynl * temp);
  const double sin2u = (cosu + cosu) * sinu;
  const double cos2u = 1.0 - 2.0 * sinu * sinu;
  const double temp1 = 0.5 * wgs72::kJ2 * inverse_pl;
  const double temp2 = temp1 * inverse_pl;
  const double mrt = rl * (1.0 - 1.5 * temp2 * betal * lp.con41) + 0.5 * temp1 * lp.x1mth2 * cos2u;
  // mrt is in Earth radii, so 1 is the surface at kRadius_km. The test uses the radius with its
  // short-period terms included.
  if (mrt < 1.0) return Failed(Sgp4Status::kDecayed);
  const double nm_temp1_over_xke = lp.nm * temp1 * (1.0 / xke);
  const double mvt = rdotl - nm_temp1_over_xke * lp.x1mth2 * sin2u;
  const double rvdot = rvdotl + nm_temp1_over_xke * (lp.x1mth2 * cos2u + 1.5 * lp.con41);

  // Argument of latitude, node and inclination with their short periodics.
  const double to_unit = 1.0 / std::sqrt(sinu * sinu + cosu * cosu);
  double sinsu = sinu * to_unit, cossu = cosu * to_unit;
  const double dsu = -0.25 * temp2 * lp.x7thm1 * sin2u;
  if (!TurnAngleSlightly(dsu, sinsu, cossu)) SinCos(std::atan2(sinu, cosu) + dsu, sinsu, cossu);
  const double dinc = 1.5 * temp2 * lp.cosip * lp.sinip * cos2u;
  double sini = lp.sinip, cosi = lp.cosip;
  if (!TurnAngleSlightly(dinc, sini, cosi)) SinCos(lp.i + dinc, sini, cosi);
  double snod = 0.0, cnod = 0.0;
  SinCos(lp.node + 1.5 * temp2 * lp.cosip * sin2u, snod, cnod);

  // Orientation vectors.
  const double xmx = -snod * cosi, xmy = cnod * cosi;
  // u points from the Earth's centre to the satellite and v is perpendicular to it in the orbit
  // plane, towards the motion; the velocity below is a sum along the two.
  const double u[3] = {xmx * sinsu + cnod * cossu, xmy * sinsu + snod * cossu, sini * sinsu};
  const double v[3] = {xmx * cossu - cnod * sinsu, xmy * cossu - snod * sinsu, sini * cossu};
  // Converts speeds from the theory's units, in which a circular orbit of one Earth radius has
  // speed 1, to about 7.905 km/s.
  const double km_per_s = wgs72::kRadius_km * xke / 60.0;
  TemeState state;
  for (int k = 0; k < 3; ++k) {
    state.r_km[k] = mrt * u[k] * wgs72::kRadius_km;
    state.v_km_s[k] = (mvt * u[k] + rvdot * v[k]) * km_per_s;
  }
  return state;
}

}  // namespace

TemeState PropagateSgp4(const Sgp4Model& s, double t, ResonanceCache* cache) {
  SecularState sec = SecularGravityAndDrag(s, t);
  LongPeriodState long_period{};
  const Sgp4Status status = LongPeriodic(s, t, cache, sec, long_period);
  if (status != Sgp4Status::kOk) return Failed(status);
  return ShortPeriodic(long_period);
}

std::string DescribeSgp4Status(Sgp4Status status) {
  // There is no default case: a number outside the enumerators falls through to the last return.
  switch (status) {
    case Sgp4Status::kOk:
      return "no error";
    case Sgp4Status::kMeanEccentricity:
      return "mean eccentricity out of range (below -0.001 or 1 or more)";
    case Sgp4Status::kMeanMotion:
      return "mean motion not positive";
    case Sgp4Status::kPerturbedEccentricity:
      return "perturbed eccentricity out of range (below 0 or above 1)";
    case Sgp4Status::kSemiLatusRectum:
      return "semi-latus rectum negative";
    case Sgp4Status::kDecayed:
      return "the orbit has decayed (radius below the Earth's)";
  }
  return "unknown error";
}

}  // namespace tuka_tool

#include <cmath>

#include "orbits/angle_turn.h"
#include "orbits/deep_space.h"
#include "orbits/sgp4.h"
#include "orbits/wgs72.h"

namespace tuka_tool {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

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
    const double delmtemp = 1.0 + s.eta * std::cos(xmdf);
    const double delm = s.xmcof * (delmtemp * delmtemp * delmtemp - s.delmo);
    const double temp = delomg + delm;
    out.mean.m = xmdf + temp;
    out.mean.argp = argpdf - temp;
    const double t3 = t2 * t, t4 = t3 * t;
    out.tempa = out.tempa - s.d2 * t2 - s.d3 * t3 - s.d4 * t4;
    out.tempe = out.tempe + s.bstar * s.cc5 * (std::sin(out.mean.m) - s.sinmao);
    out.templ = out.templ + s.t3cof * t3 + t4 * (s.t4cof + t * s.t5cof);
  }
  return out;
}

// Eccentric longitude from Kepler's equation in the equinoctial form, the
// Newton steps bounded as the 2006 revision bounds them; returns sin and cos
// of the solution, turned along with each step rather than recomputed.
void SolveKepler(double u, double axnl, double aynl, double& sineo1, double& coseo1) {
  double eo1 = u;
  sineo1 = std::sin(u);
  coseo1 = std::cos(u);
  for (int iteration = 1; iteration <= 10; ++iteration) {
    double tem5 = 1.0 - coseo1 * axnl - sineo1 * aynl;
    tem5 = (u - aynl * coseo1 + axnl * sineo1 - eo1) / tem5;
    if (std::fabs(tem5) < 1.0e-12 || iteration == 10) return;
    if (std::fabs(tem5) >= 0.95) tem5 = tem5 > 0.0 ? 0.95 : -0.95;
    eo1 += tem5;
    if (!TurnAngleSlightly(tem5, sineo1, coseo1)) {
      sineo1 = std::sin(eo1);
      coseo1 = std::cos(eo1);
    }
  }
}

}  // namespace

TemeState PropagateSgp4(const Sgp4Model& s, double t) {
  const double xke = wgs72::Xke(), j2 = wgs72::kJ2;
  SecularState sec = SecularGravityAndDrag(s, t);
  MeanElements& m = sec.mean;
  if (s.deep_space) ApplyDeepSpaceSecular(s, t, m);
  if (m.n <= 0.0) return Failed(Sgp4Status::kMeanMotion);
  // Drag has taken the semi-major axis through zero: the theory would square
  // the factor back to a positive orbit far beyond the decay.
  if (sec.tempa <= 0.0) return Failed(Sgp4Status::kDecayed);
  const double cube_root = std::cbrt(xke / m.n);
  const double am = cube_root * cube_root * sec.tempa * sec.tempa;
  const double nm = xke / (am * std::sqrt(am));
  m.e -= sec.tempe;
  if (m.e >= 1.0 || m.e < -0.001 || !std::isfinite(am))
    return Failed(Sgp4Status::kMeanEccentricity);
  if (m.e < 1.0e-6) m.e = 1.0e-6;
  m.m += s.no_unkozai * sec.templ;
  double xlm = m.m + m.argp + m.node;
  m.node = std::fmod(m.node, kTwoPi);
  m.argp = std::fmod(m.argp, kTwoPi);
  xlm = std::fmod(xlm, kTwoPi);
  m.m = std::fmod(xlm - m.argp - m.node, kTwoPi);

  // Long-period periodics (lunar-solar for deep space, then J3).
  double aycof = s.aycof, xlcof = s.xlcof, con41 = s.con41, x1mth2 = s.x1mth2, x7thm1 = s.x7thm1;
  if (s.deep_space) {
    ApplyLunarSolarPeriodics(s.lunar_solar, t, m);
    if (m.i < 0.0) {
      m.i = -m.i;
      m.node += kPi;
      m.argp -= kPi;
    }
    if (m.e < 0.0 || m.e > 1.0) return Failed(Sgp4Status::kPerturbedEccentricity);
  }
  double sinip = s.sinio, cosip = s.cosio;
  if (s.deep_space) {
    sinip = std::sin(m.i);
    cosip = std::cos(m.i);
  }
  if (s.deep_space) {
    aycof = -0.5 * wgs72::kJ3OverJ2 * sinip;
    const double one_plus_cos = std::fabs(cosip + 1.0) > 1.5e-12 ? cosip + 1.0 : 1.5e-12;
    xlcof = -0.25 * wgs72::kJ3OverJ2 * sinip * (3.0 + 5.0 * cosip) / one_plus_cos;
  }
  const double axnl = m.e * std::cos(m.argp);
  double temp = 1.0 / (am * (1.0 - m.e * m.e));
  const double aynl = m.e * std::sin(m.argp) + temp * aycof;
  const double xl = m.m + m.argp + m.node + temp * xlcof * axnl;

  double sineo1 = 0.0, coseo1 = 0.0;
  SolveKepler(std::fmod(xl - m.node, kTwoPi), axnl, aynl, sineo1, coseo1);

  // Short-period periodics.
  const double ecose = axnl * coseo1 + aynl * sineo1;
  const double esine = axnl * sineo1 - aynl * coseo1;
  const double el2 = axnl * axnl + aynl * aynl;
  const double pl = am * (1.0 - el2);
  if (pl < 0.0) return Failed(Sgp4Status::kSemiLatusRectum);
  const double rl = am * (1.0 - ecose);
  const double rdotl = std::sqrt(am) * esine / rl;
  const double rvdotl = std::sqrt(pl) / rl;
  const double betal = std::sqrt(1.0 - el2);
  temp = esine / (1.0 + betal);
  const double sinu = am / rl * (sineo1 - aynl - axnl * temp);
  const double cosu = am / rl * (coseo1 - axnl + aynl * temp);
  const double sin2u = (cosu + cosu) * sinu;
  const double cos2u = 1.0 - 2.0 * sinu * sinu;
  temp = 1.0 / pl;
  const double temp1 = 0.5 * j2 * temp;
  const double temp2 = temp1 * temp;
  if (s.deep_space) {
    const double cosisq = cosip * cosip;
    con41 = 3.0 * cosisq - 1.0;
    x1mth2 = 1.0 - cosisq;
    x7thm1 = 7.0 * cosisq - 1.0;
  }
  const double mrt = rl * (1.0 - 1.5 * temp2 * betal * con41) + 0.5 * temp1 * x1mth2 * cos2u;
  // Argument of latitude, node and inclination with their short periodics.
  const double to_unit = 1.0 / std::sqrt(sinu * sinu + cosu * cosu);
  double sinsu = sinu * to_unit, cossu = cosu * to_unit;
  const double dsu = -0.25 * temp2 * x7thm1 * sin2u;
  if (!TurnAngleSlightly(dsu, sinsu, cossu)) {
    const double su = std::atan2(sinu, cosu) + dsu;
    sinsu = std::sin(su);
    cossu = std::cos(su);
  }
  const double xnode = m.node + 1.5 * temp2 * cosip * sin2u;
  const double dinc = 1.5 * temp2 * cosip * sinip * cos2u;
  double sini = sinip, cosi = cosip;
  if (!TurnAngleSlightly(dinc, sini, cosi)) {
    sini = std::sin(m.i + dinc);
    cosi = std::cos(m.i + dinc);
  }
  const double mvt = rdotl - nm * temp1 * x1mth2 * sin2u / xke;
  const double rvdot = rvdotl + nm * temp1 * (x1mth2 * cos2u + 1.5 * con41) / xke;
  if (mrt < 1.0) return Failed(Sgp4Status::kDecayed);

  // Orientation vectors.
  const double snod = std::sin(xnode), cnod = std::cos(xnode);
  const double xmx = -snod * cosi, xmy = cnod * cosi;
  const double u[3] = {xmx * sinsu + cnod * cossu, xmy * sinsu + snod * cossu, sini * sinsu};
  const double v[3] = {xmx * cossu - cnod * sinsu, xmy * cossu - snod * sinsu, sini * cossu};
  const double km_per_s = wgs72::kRadius_km * xke / 60.0;
  TemeState state;
  for (int k = 0; k < 3; ++k) {
    state.r_km[k] = mrt * u[k] * wgs72::kRadius_km;
    state.v_km_s[k] = (mvt * u[k] + rvdot * v[k]) * km_per_s;
  }
  return state;
}

std::string DescribeSgp4Status(Sgp4Status status) {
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

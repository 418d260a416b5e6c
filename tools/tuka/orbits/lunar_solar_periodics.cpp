// The long-period lunar and solar terms of SDP4, applied to the mean
// elements; below 0.2 rad of inclination through Lyddane's modification so
// that the node and perigee stay defined near the equator.
#include <cmath>

#include "orbits/deep_space.h"
#include "orbits/sin_cos.h"

namespace tuka_tool {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// The five periodics of one body at mean anomaly zm (after the epoch).
struct Periodics {
  double e, i, l, gh, h;
};

Periodics BodyPeriodics(double zm, double eccentricity, const double (&c)[12]) {
  double sinzm = 0.0, coszm = 0.0, sinzf = 0.0, coszf = 0.0;
  SinCos(zm, sinzm, coszm);
  SinCos(zm + 2.0 * eccentricity * sinzm, sinzf, coszf);
  const double f2 = 0.5 * sinzf * sinzf - 0.25;
  const double f3 = -0.5 * sinzf * coszf;
  return {c[0] * f2 + c[1] * f3, c[2] * f2 + c[3] * f3, c[4] * f2 + c[5] * f3 + c[6] * sinzf,
          c[7] * f2 + c[8] * f3 + c[9] * sinzf, c[10] * f2 + c[11] * f3};
}

}  // namespace

void ApplyLunarSolarPeriodics(const LunarSolarTerms& t, double minutes, MeanElements& m) {
  const double sun[12] = {t.se2, t.se3,  t.si2,  t.si3,  t.sl2, t.sl3,
                          t.sl4, t.sgh2, t.sgh3, t.sgh4, t.sh2, t.sh3};
  const double moon[12] = {t.ee2, t.e3,   t.xi2,  t.xi3,  t.xl2, t.xl3,
                           t.xl4, t.xgh2, t.xgh3, t.xgh4, t.xh2, t.xh3};
  const Periodics s = BodyPeriodics(t.zmos + 1.19459e-5 * minutes, 0.01675, sun);
  const Periodics l = BodyPeriodics(t.zmol + 1.5835218e-4 * minutes, 0.05490, moon);
  const double pe = s.e + l.e, pinc = s.i + l.i, pl = s.l + l.l;
  double pgh = s.gh + l.gh, ph = s.h + l.h;

  m.i += pinc;
  m.e += pe;
  double sinip = 0.0, cosip = 0.0;
  SinCos(m.i, sinip, cosip);
  if (m.i >= 0.2) {
    ph /= sinip;
    pgh -= cosip * ph;
    m.argp += pgh;
    m.node += ph;
    m.m += pl;
    return;
  }
  // Lyddane: perturb the components of the node vector instead.
  double sinop = 0.0, cosop = 0.0;
  SinCos(m.node, sinop, cosop);
  double alfdp = sinip * sinop;
  double betdp = sinip * cosop;
  const double dalf = ph * cosop + pinc * cosip * sinop;
  const double dbet = -ph * sinop + pinc * cosip * cosop;
  alfdp += dalf;
  betdp += dbet;
  m.node = std::fmod(m.node, kTwoPi);
  double xls = m.m + m.argp + cosip * m.node;
  const double dls = pl + pgh - pinc * m.node * sinip;
  xls += dls;
  const double xnoh = m.node;
  m.node = std::atan2(alfdp, betdp);
  // Keep the node on the same turn as before.
  if (std::fabs(xnoh - m.node) > kPi) m.node += m.node < xnoh ? kTwoPi : -kTwoPi;
  m.m += pl;
  m.argp = xls - m.m - cosip * m.node;
}

}  // namespace tuka_tool

// The lunar and solar coefficients of SDP4 at epoch: the third-body
// expansion of Spacetrack Report #3, one pass for the sun and one for the
// moon, then the secular rates they give.
#include <cmath>

#include "orbits/deep_space.h"

namespace tuka_tool {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kZes = 0.01675;     // eccentricity of the sun's apparent orbit
constexpr double kZel = 0.05490;     // of the moon's
// Over the 1440 minutes of a day these give 0.017202 and 0.228027 rad, the daily rates at which
// zmos and zmol are advanced to the epoch below. ApplyLunarSolarPeriodics repeats both rates and
// both eccentricities as literals, so a change here must be made there too.
constexpr double kZns = 1.19459e-5;  // mean motions, rad/min
constexpr double kZnl = 1.5835218e-4;

// One body's orientation against the orbit: cos/sin of its argument, of its
// inclination and of the node difference.
struct BodyAngles {
  // cosh and sinh are the cosine and sine of the node difference, not hyperbolic functions. cc
  // scales the strength of the body's pull through s3.
  double cosg, sing, cosi, sini, cosh, sinh, cc;
};

// The expansion coefficients of one body (s1..s7, z1..z33 of the report).
struct BodyTerms {
  double s1, s2, s3, s4, s5, s6, s7;
  double z1, z2, z3, z11, z12, z13, z21, z22, z23, z31, z32, z33;
};

struct OrbitAngles {
  double cosim, sinim, cosomm, sinomm, em, emsq, nm;
};

// Projects the body's direction first on the orbit's node and inclination (a1..a10), then on its
// perigee (x1..x8), and builds quadratic forms of these. The eccentricity must be below 1 and the
// mean motion not zero, as both end up in divisors.
BodyTerms ExpandBody(const BodyAngles& b, const OrbitAngles& o) {
  const double betasq = 1.0 - o.emsq;
  const double rtemsq = std::sqrt(betasq);
  const double a1 = b.cosg * b.cosh + b.sing * b.cosi * b.sinh;
  const double a3 = -b.sing * b.cosh + b.cosg * b.cosi * b.sinh;
  const double a7 = -b.cosg * b.sinh + b.sing * b.cosi * b.cosh;
  const double a8 = b.sing * b.sini;
  const double a9 = b.sing * b.sinh + b.cosg * b.cosi * b.cosh;
  const double a10 = b.cosg * b.sini;
  const double a2 = o.cosim * a7 + o.sinim * a8;
  const double a4 = o.cosim * a9 + o.sinim * a10;
  const double a5 = -o.sinim * a7 + o.cosim * a8;
  const double a6 = -o.sinim * a9 + o.cosim * a10;
  const double x1 = a1 * o.cosomm + a2 * o.sinomm;
  const double x2 = a3 * o.cosomm + a4 * o.sinomm;
  const double x3 = -a1 * o.sinomm + a2 * o.cosomm;
  const double x4 = -a3 * o.sinomm + a4 * o.cosomm;
  const double x5 = a5 * o.sinomm;
  const double x6 = a6 * o.sinomm;
  const double x7 = a5 * o.cosomm;
  const double x8 = a6 * o.cosomm;
  BodyTerms t{};
  const double emsq = o.emsq;
  t.z31 = 12.0 * x1 * x1 - 3.0 * x3 * x3;
  t.z32 = 24.0 * x1 * x2 - 6.0 * x3 * x4;
  t.z33 = 12.0 * x2 * x2 - 3.0 * x4 * x4;
  t.z1 = 3.0 * (a1 * a1 + a2 * a2) + t.z31 * emsq;
  t.z2 = 6.0 * (a1 * a3 + a2 * a4) + t.z32 * emsq;
  t.z3 = 3.0 * (a3 * a3 + a4 * a4) + t.z33 * emsq;
  t.z11 = -6.0 * a1 * a5 + emsq * (-24.0 * x1 * x7 - 6.0 * x3 * x5);
  t.z12 =
      -6.0 * (a1 * a6 + a3 * a5) + emsq * (-24.0 * (x2 * x7 + x1 * x8) - 6.0 * (x3 * x6 + x4 * x5));
  t.z13 = -6.0 * a3 * a6 + emsq * (-24.0 * x2 * x8 - 6.0 * x4 * x6);
  t.z21 = 6.0 * a2 * a5 + emsq * (24.0 * x1 * x5 - 6.0 * x3 * x7);
  t.z22 =
      6.0 * (a4 * a5 + a2 * a6) + emsq * (24.0 * (x2 * x5 + x1 * x6) - 6.0 * (x4 * x7 + x3 * x8));
  t.z23 = 6.0 * a4 * a6 + emsq * (24.0 * x2 * x6 - 6.0 * x4 * x8);
  // Second stage of z1..z3, which reuses their first values and the finished z31..z33, so it must
  // stay after both. For a circular orbit z1 becomes 6 (a1^2 + a2^2) + z31.
  t.z1 = t.z1 + t.z1 + betasq * t.z31;
  t.z2 = t.z2 + t.z2 + betasq * t.z32;
  t.z3 = t.z3 + t.z3 + betasq * t.z33;
  // The order matters: s2 and s4 come from s3, and s1 from s4. At zero eccentricity s1 is zero,
  // and with it the eccentricity's rate and periodics.
  t.s3 = b.cc * (1.0 / o.nm);
  t.s2 = -0.5 * t.s3 / rtemsq;
  t.s4 = t.s3 * rtemsq;
  t.s1 = -15.0 * o.em * t.s4;
  t.s5 = x1 * x3 + x2 * x4;
  t.s6 = x2 * x3 + x1 * x4;
  t.s7 = x2 * x4 - x1 * x3;
  return t;
}

// Secular rates of one body; shs and sghs before the division by sin i.
struct BodyRates {
  double de, di, dm, sgh, sh;
};

// Near the equator sh is set to zero because the caller divides it by sin i, which would make the
// node rate grow without bound. The limit is applied at both ends, near 0 and near 180 degrees.
BodyRates RatesOfBody(const BodyTerms& t, double mean_motion, double emsq, double inclination) {
  BodyRates r{};
  r.de = t.s1 * mean_motion * t.s5;
  r.di = t.s2 * mean_motion * (t.z11 + t.z13);
  r.dm = -mean_motion * t.s3 * (t.z1 + t.z3 - 14.0 - 6.0 * emsq);
  r.sgh = t.s4 * mean_motion * (t.z31 + t.z33 - 6.0);
  r.sh = -mean_motion * t.s2 * (t.z21 + t.z23);
  // Within 3 degrees of the equator the node rate is left out.
  if (inclination < 5.2359877e-2 || inclination > 3.14159265358979323846 - 5.2359877e-2) r.sh = 0.0;
  return r;
}

// The periodic coefficients of the sun (s) and the moon (m).
void PeriodicCoefficients(const BodyTerms& s, const BodyTerms& m, double emsq, LunarSolarTerms& t) {
  // In BodyPeriodics the coefficients ending in 2 multiply f2, those in 3 multiply f3 and those in
  // 4 the sine of the true anomaly. They carry no rate, since time enters there through the
  // anomaly.
  t.se2 = 2.0 * s.s1 * s.s6;
  t.se3 = 2.0 * s.s1 * s.s7;
  t.si2 = 2.0 * s.s2 * s.z12;
  t.si3 = 2.0 * s.s2 * (s.z13 - s.z11);
  t.sl2 = -2.0 * s.s3 * s.z2;
  t.sl3 = -2.0 * s.s3 * (s.z3 - s.z1);
  t.sl4 = -2.0 * s.s3 * (-21.0 - 9.0 * emsq) * kZes;
  t.sgh2 = 2.0 * s.s4 * s.z32;
  t.sgh3 = 2.0 * s.s4 * (s.z33 - s.z31);
  t.sgh4 = -18.0 * s.s4 * kZes;
  t.sh2 = -2.0 * s.s2 * s.z22;
  t.sh3 = -2.0 * s.s2 * (s.z23 - s.z21);
  t.ee2 = 2.0 * m.s1 * m.s6;
  t.e3 = 2.0 * m.s1 * m.s7;
  t.xi2 = 2.0 * m.s2 * m.z12;
  t.xi3 = 2.0 * m.s2 * (m.z13 - m.z11);
  t.xl2 = -2.0 * m.s3 * m.z2;
  t.xl3 = -2.0 * m.s3 * (m.z3 - m.z1);
  t.xl4 = -2.0 * m.s3 * (-21.0 - 9.0 * emsq) * kZel;
  t.xgh2 = 2.0 * m.s4 * m.z32;
  t.xgh3 = 2.0 * m.s4 * (m.z33 - m.z31);
  t.xgh4 = -18.0 * m.s4 * kZel;
  t.xh2 = -2.0 * m.s2 * m.z22;
  t.xh3 = -2.0 * m.s2 * (m.z23 - m.z21);
}

}  // namespace

// Expands both bodies against the same epoch orbit, then derives from each expansion the periodic
// coefficients and the secular rates. The rates of the two bodies are summed, while their periodic
// coefficients stay apart because each body has its own anomaly.
LunarSolarTerms InitLunarSolarTerms(const Sgp4Model& model) {
  const OrbitAngles orbit{std::cos(model.inclo),
                          std::sin(model.inclo),
                          std::cos(model.argpo),
                          std::sin(model.argpo),
                          model.ecco,
                          model.ecco * model.ecco,
                          model.no_unkozai};
  const double snodm = std::sin(model.nodeo), cnodm = std::cos(model.nodeo);
  // The moon's orbit at epoch: node, inclination to the equator, argument.
  const double day = model.epoch_days + 18261.5;
  const double xnodce = std::fmod(4.5236020 - 9.2422029e-4 * day, kTwoPi);
  const double stem = std::sin(xnodce), ctem = std::cos(xnodce);
  const double zcosil = 0.91375164 - 0.03568096 * ctem;
  // The cosine stays between about 0.878 and 0.949, an inclination of 18.3 to 28.6 degrees, so
  // this sine is never near zero and can be divided by.
  const double zsinil = std::sqrt(1.0 - zcosil * zcosil);
  const double zsinhl = 0.089683511 * stem / zsinil;
  // The positive root holds because zsinhl stays within about 0.23, a node within some 13 degrees
  // of zero.
  const double zcoshl = std::sqrt(1.0 - zsinhl * zsinhl);
  const double gam = 5.8351514 + 0.0019443680 * day;
  double zx = 0.39785416 * stem / zsinil;
  const double zy = zcoshl * ctem + 0.91744867 * zsinhl * stem;
  // zx is reused: up to here a sine component for atan2, from here on the angle of the moon's
  // argument.
  zx = gam + std::atan2(zx, zy) - xnodce;

  // The sun's node is taken as zero, so the node difference is the satellite's own node. For the
  // moon it is formed by the sine and cosine rules for a difference of angles.
  const BodyAngles sun{0.1945905, -0.98088458, 0.91744867, 0.39785416, cnodm, snodm, 2.9864797e-6};
  const BodyAngles moon{std::cos(zx),
                        std::sin(zx),
                        zcosil,
                        zsinil,
                        zcoshl * cnodm + zsinhl * snodm,
                        snodm * zcoshl - cnodm * zsinhl,
                        4.7968065e-7};
  const BodyTerms s = ExpandBody(sun, orbit);
  const BodyTerms m = ExpandBody(moon, orbit);

  LunarSolarTerms t{};
  // Taking off gam leaves a daily rate of 0.22997150 - 0.0019443680 = 0.228027 rad, which agrees
  // with kZnl.
  t.zmol = std::fmod(4.7199672 + 0.22997150 * day - gam, kTwoPi);
  t.zmos = std::fmod(6.2565837 + 0.017201977 * day, kTwoPi);
  const double emsq = orbit.emsq;
  PeriodicCoefficients(s, m, emsq, t);

  const BodyRates sr = RatesOfBody(s, kZns, emsq, model.inclo);
  const BodyRates lr = RatesOfBody(m, kZnl, emsq, model.inclo);
  const double sinim = orbit.sinim, cosim = orbit.cosim;
  // With sin i exactly zero, sh has already been cleared by the equatorial limit, so the undivided
  // value is zero too.
  const double shs = sinim != 0.0 ? sr.sh / sinim : sr.sh;
  t.dedt = sr.de + lr.de;
  t.didt = sr.di + lr.di;
  t.dmdt = sr.dm + lr.dm;
  // The node's motion, projected by cos i, is taken off the perigee's rate; the moon's share
  // follows below under the same guard against a zero sine.
  t.domdt = sr.sgh - cosim * shs + lr.sgh;
  t.dnodt = shs;
  if (sinim != 0.0) {
    t.domdt -= cosim / sinim * lr.sh;
    t.dnodt += lr.sh / sinim;
  }
  return t;
}

}  // namespace tuka_tool

// The geopotential resonance coefficients of SDP4: one-day orbits (mean
// motion between 0.0034906585 and 0.0052359877 rad/min, geostationary ones
// among them) and half-day orbits of eccentricity 0.5 or more (Molniya).
#include <cmath>

#include "orbits/deep_space.h"
#include "orbits/wgs72.h"

namespace tuka_tool {
namespace {

constexpr double kTwoPi = 6.283185307179586;
// One turn at this rate takes 2 pi / 0.00437527 = 1436.07 minutes, a sidereal day, so the
// resonance rates must be in rad/min as well.
constexpr double kEarthRotation_rad_min = 4.37526908801129966e-3;

// Eccentricity functions G of the half-day terms, fitted in pieces.
struct HalfDayG {
  double g201, g211, g310, g322, g410, g422, g520, g521, g532, g533;
};

// Polynomials in the eccentricity whose pieces switch at 0.65, 0.7 and 0.715, each group at its
// own limit. For em = 0.68, g211 to g422 come from the upper set, g520 from its quadratic, and
// g521, g532 and g533 still from the lower set.
HalfDayG HalfDayEccentricityFunctions(double em) {
  const double emsq = em * em, eoc = em * emsq;
  HalfDayG g{};
  g.g201 = -0.306 - (em - 0.64) * 0.440;
  if (em <= 0.65) {
    g.g211 = 3.616 - 13.2470 * em + 16.2900 * emsq;
    g.g310 = -19.302 + 117.3900 * em - 228.4190 * emsq + 156.5910 * eoc;
    g.g322 = -18.9068 + 109.7927 * em - 214.6334 * emsq + 146.5816 * eoc;
    g.g410 = -41.122 + 242.6940 * em - 471.0940 * emsq + 313.9530 * eoc;
    g.g422 = -146.407 + 841.8800 * em - 1629.014 * emsq + 1083.4350 * eoc;
    g.g520 = -532.114 + 3017.977 * em - 5740.032 * emsq + 3708.2760 * eoc;
  } else {
    g.g211 = -72.099 + 331.819 * em - 508.738 * emsq + 266.724 * eoc;
    g.g310 = -346.844 + 1582.851 * em - 2415.925 * emsq + 1246.113 * eoc;
    g.g322 = -342.585 + 1554.908 * em - 2366.899 * emsq + 1215.972 * eoc;
    g.g410 = -1052.797 + 4758.686 * em - 7193.992 * emsq + 3651.957 * eoc;
    g.g422 = -3581.690 + 16178.110 * em - 24462.770 * emsq + 12422.520 * eoc;
    // g520 has a third piece: the quadratic holds above 0.65 up to and including 0.715, the cubic
    // beyond.
    g.g520 = em > 0.715 ? -5149.66 + 29936.92 * em - 54087.36 * emsq + 31324.56 * eoc
                        : 1464.74 - 4664.75 * em + 3763.64 * emsq;
  }
  if (em < 0.7) {
    g.g533 = -919.22770 + 4988.6100 * em - 9064.7700 * emsq + 5542.21 * eoc;
    g.g521 = -822.71072 + 4568.6173 * em - 8491.4146 * emsq + 5337.524 * eoc;
    g.g532 = -853.66600 + 4690.2500 * em - 8624.7700 * emsq + 5341.4 * eoc;
  } else {
    g.g533 = -37995.780 + 161616.52 * em - 229838.20 * emsq + 109377.94 * eoc;
    g.g521 = -51752.104 + 218913.95 * em - 309468.16 * emsq + 146349.42 * eoc;
    g.g532 = -40023.880 + 170470.89 * em - 242699.48 * emsq + 115605.82 * eoc;
  }
  return g;
}

// Each d coefficient is a product of four parts: a power of aonv with the squared mean motion, a
// fixed constant, an inclination function f and an eccentricity function g. The first three digits
// of f and g match, as in f220 with g201.
void InitHalfDay(const Sgp4Model& model, double aonv, ResonanceTerms& r) {
  const double cosim = std::cos(model.inclo), sinim = std::sin(model.inclo);
  const double cosisq = cosim * cosim;
  const HalfDayG g = HalfDayEccentricityFunctions(model.ecco);
  const double sini2 = sinim * sinim;
  const double f220 = 0.75 * (1.0 + 2.0 * cosim + cosisq);
  const double f221 = 1.5 * sini2;
  const double f321 = 1.875 * sinim * (1.0 - 2.0 * cosim - 3.0 * cosisq);
  const double f322 = -1.875 * sinim * (1.0 + 2.0 * cosim - 3.0 * cosisq);
  const double f441 = 35.0 * sini2 * f220;
  const double f442 = 39.3750 * sini2 * sini2;
  const double f522 = 9.84375 * sinim *
                      (sini2 * (1.0 - 2.0 * cosim - 5.0 * cosisq) +
                       0.33333333 * (-2.0 + 4.0 * cosim + 6.0 * cosisq));
  const double f523 = sinim * (4.92187512 * sini2 * (-2.0 - 4.0 * cosim + 10.0 * cosisq) +
                               6.56250012 * (1.0 + 2.0 * cosim - 3.0 * cosisq));
  const double f542 =
      29.53125 * sinim * (2.0 - 8.0 * cosim + cosisq * (-12.0 + 8.0 * cosim + 10.0 * cosisq));
  const double f543 =
      29.53125 * sinim * (-2.0 - 8.0 * cosim + cosisq * (12.0 + 8.0 * cosim - 10.0 * cosisq));
  const double nm = model.no_unkozai;
  // temp1 gathers one more factor of aonv from block to block, so the blocks cannot be reordered:
  // root22 uses aonv^2, root32 aonv^3, root44 aonv^4, and root52 and root54 share aonv^5.
  double temp1 = 3.0 * (nm * nm) * (aonv * aonv);
  double temp = temp1 * 1.7891679e-6;  // root22
  r.d2201 = temp * f220 * g.g201;
  r.d2211 = temp * f221 * g.g211;
  temp1 *= aonv;
  temp = temp1 * 3.7393792e-7;  // root32
  r.d3210 = temp * f321 * g.g310;
  r.d3222 = temp * f322 * g.g322;
  temp1 *= aonv;
  temp = 2.0 * temp1 * 7.3636953e-9;  // root44
  r.d4410 = temp * f441 * g.g410;
  r.d4422 = temp * f442 * g.g422;
  temp1 *= aonv;
  temp = temp1 * 1.1428639e-7;  // root52
  r.d5220 = temp * f522 * g.g520;
  r.d5232 = temp * f523 * g.g532;
  temp = 2.0 * temp1 * 2.1765803e-9;  // root54
  r.d5421 = temp * f542 * g.g521;
  r.d5433 = temp * f543 * g.g533;
  const double theta = model.gsto;
  // Node and sidereal angle count twice and the perigee not at all; xfact below must combine the
  // rates in the same way. fmod keeps the sign of its first argument, so the result can be
  // negative.
  r.xlamo = std::fmod(model.mo + model.nodeo + model.nodeo - theta - theta, kTwoPi);
  const LunarSolarTerms& ls = model.lunar_solar;
  // mdot already contains the mean motion as its leading term, so subtracting no_unkozai leaves
  // just the perturbing rates less twice the Earth's rotation.
  r.xfact = model.mdot + ls.dmdt + 2.0 * (model.nodedot + ls.dnodt - kEarthRotation_rad_min) -
            model.no_unkozai;
}

void InitOneDay(const Sgp4Model& model, double aonv, ResonanceTerms& r) {
  const double cosim = std::cos(model.inclo), sinim = std::sin(model.inclo);
  const double emsq = model.ecco * model.ecco;
  const double g200 = 1.0 + emsq * (-2.5 + 0.8125 * emsq);
  const double g310 = 1.0 + 2.0 * emsq;
  const double g300 = 1.0 + emsq * (-6.0 + 6.60937 * emsq);
  // For a circular equatorial orbit the three g functions are 1, f220 = 0.75 * 4 = 3, f311 = -0.75
  // * 2 = -1.5 and f330 = 1.875 * 8 = 15.
  const double f220 = 0.75 * (1.0 + cosim) * (1.0 + cosim);
  const double f311 = 0.9375 * sinim * sinim * (1.0 + 3.0 * cosim) - 0.75 * (1.0 + cosim);
  double f330 = 1.0 + cosim;
  f330 = 1.875 * f330 * f330 * f330;
  const double nm = model.no_unkozai;
  // This local del1 is the factor shared by the three terms and differs from the field r.del1,
  // which is set last from it. The q33 and q31 terms take one more aonv than q22.
  const double del1 = 3.0 * nm * nm * aonv * aonv;
  r.del2 = 2.0 * del1 * f220 * g200 * 1.7891679e-6;         // q22
  r.del3 = 3.0 * del1 * f330 * g300 * 2.2123015e-7 * aonv;  // q33
  r.del1 = del1 * f311 * g310 * 2.1460748e-6 * aonv;        // q31
  const LunarSolarTerms& ls = model.lunar_solar;
  // Here the perigee is included and node and sidereal angle count once, matched by argpdot,
  // nodedot and a single Earth rotation in xfact.
  r.xlamo = std::fmod(model.mo + model.nodeo + model.argpo - model.gsto, kTwoPi);
  const double xpidot = model.argpdot + model.nodedot;
  r.xfact = model.mdot + xpidot - kEarthRotation_rad_min + ls.dmdt + ls.domdt + ls.dnodt -
            model.no_unkozai;
}

}  // namespace

// Expects the recovered mean motion, the secular rates and the lunar-solar rates to be in the
// model already, since xfact is built from them.
ResonanceTerms InitResonanceTerms(const Sgp4Model& model) {
  ResonanceTerms r;
  const double nm = model.no_unkozai;
  // The bounds are periods of 1200 and 1800 minutes, both excluded. The half-day window below,
  // about 680 to 760.7 minutes, does not overlap it, so the second test cannot undo the first.
  if (nm < 0.0052359877 && nm > 0.0034906585) r.kind = Resonance::kOneDay;
  if (nm >= 8.26e-3 && nm <= 9.24e-3 && model.ecco >= 0.5) r.kind = Resonance::kHalfDay;
  if (r.kind == Resonance::kNone) return r;
  // By Kepler's third law this is the inverse of the semi-major axis in Earth radii; a
  // geostationary orbit at 6.61 radii gives about 0.151.
  const double aonv = std::pow(nm / wgs72::Xke(), 2.0 / 3.0);
  if (r.kind == Resonance::kHalfDay) {
    InitHalfDay(model, aonv, r);
  } else {
    InitOneDay(model, aonv, r);
  }
  return r;
}

}  // namespace tuka_tool

// The secular part of SDP4: lunar-solar rates, and the resonance integrated
// from the epoch by the report's fixed-step (720 min) Euler-Maclaurin
// scheme.
#include <cmath>

#include "orbits/deep_space.h"

namespace tuka_tool {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kEarthRotation_rad_min = 4.37526908801129966e-3;
constexpr double kStep_min = 720.0;
constexpr double kHalfStepSquared_min2 = 259200.0;  // 720^2 / 2

// Rates of the resonance variables: d(mean motion)/dt and its derivative.
struct ResonanceRates {
  double ndot, nddot;
};

ResonanceRates OneDayRates(const ResonanceTerms& r, double xli, double xldot) {
  constexpr double fasx2 = 0.13130908, fasx4 = 2.8843198, fasx6 = 0.37448087;
  ResonanceRates rates{};
  rates.ndot = r.del1 * std::sin(xli - fasx2) + r.del2 * std::sin(2.0 * (xli - fasx4)) +
               r.del3 * std::sin(3.0 * (xli - fasx6));
  rates.nddot = (r.del1 * std::cos(xli - fasx2) + 2.0 * r.del2 * std::cos(2.0 * (xli - fasx4)) +
                 3.0 * r.del3 * std::cos(3.0 * (xli - fasx6))) *
                xldot;
  return rates;
}

ResonanceRates HalfDayRates(const ResonanceTerms& r, double xli, double xldot, double xomi) {
  constexpr double g22 = 5.7686396, g32 = 0.95240898, g44 = 1.8014998, g52 = 1.0508330,
                   g54 = 4.4108898;
  const double x2omi = xomi + xomi, x2li = xli + xli;
  ResonanceRates rates{};
  rates.ndot = r.d2201 * std::sin(x2omi + xli - g22) + r.d2211 * std::sin(xli - g22) +
               r.d3210 * std::sin(xomi + xli - g32) + r.d3222 * std::sin(-xomi + xli - g32) +
               r.d4410 * std::sin(x2omi + x2li - g44) + r.d4422 * std::sin(x2li - g44) +
               r.d5220 * std::sin(xomi + xli - g52) + r.d5232 * std::sin(-xomi + xli - g52) +
               r.d5421 * std::sin(xomi + x2li - g54) + r.d5433 * std::sin(-xomi + x2li - g54);
  rates.nddot =
      (r.d2201 * std::cos(x2omi + xli - g22) + r.d2211 * std::cos(xli - g22) +
       r.d3210 * std::cos(xomi + xli - g32) + r.d3222 * std::cos(-xomi + xli - g32) +
       r.d5220 * std::cos(xomi + xli - g52) + r.d5232 * std::cos(-xomi + xli - g52) +
       2.0 * (r.d4410 * std::cos(x2omi + x2li - g44) + r.d4422 * std::cos(x2li - g44) +
              r.d5421 * std::cos(xomi + x2li - g54) + r.d5433 * std::cos(-xomi + x2li - g54))) *
      xldot;
  return rates;
}

}  // namespace

void ApplyDeepSpaceSecular(const Sgp4Model& model, double minutes, MeanElements& m) {
  const LunarSolarTerms& ls = model.lunar_solar;
  const double t = minutes;
  const double theta = std::fmod(model.gsto + t * kEarthRotation_rad_min, kTwoPi);
  m.e += ls.dedt * t;
  m.i += ls.didt * t;
  m.argp += ls.domdt * t;
  m.node += ls.dnodt * t;
  m.m += ls.dmdt * t;
  const ResonanceTerms& r = model.resonance;
  if (r.kind == Resonance::kNone) return;

  // Mean longitude and mean motion of the resonance, stepped from epoch.
  double xli = r.xlamo, xni = model.no_unkozai, atime = 0.0;
  const double delt = t > 0.0 ? kStep_min : -kStep_min;
  ResonanceRates rates{};
  double xldot = 0.0;
  for (;;) {
    xldot = xni + r.xfact;
    rates = r.kind == Resonance::kOneDay
                ? OneDayRates(r, xli, xldot)
                : HalfDayRates(r, xli, xldot, model.argpo + model.argpdot * atime);
    if (std::fabs(t - atime) < kStep_min) break;
    xli = xli + xldot * delt + rates.ndot * kHalfStepSquared_min2;
    xni = xni + rates.ndot * delt + rates.nddot * kHalfStepSquared_min2;
    atime += delt;
  }
  const double ft = t - atime;
  const double nm = xni + rates.ndot * ft + rates.nddot * ft * ft * 0.5;
  const double xl = xli + xldot * ft + rates.ndot * ft * ft * 0.5;
  if (r.kind == Resonance::kOneDay) {
    m.m = xl - m.node - m.argp + theta;
  } else {
    m.m = xl - 2.0 * m.node + 2.0 * theta;
  }
  m.n = model.no_unkozai + (nm - model.no_unkozai);
}

}  // namespace tuka_tool

// The secular part of SDP4: lunar-solar rates, and the resonance integrated
// from the epoch by the report's fixed-step (720 min) Euler-Maclaurin
// scheme.
#include <cmath>

#include "orbits/deep_space.h"
#include "orbits/sin_cos.h"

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

// nddot is the time derivative of ndot: each sine becomes a cosine times its multiple of xli (1, 2
// or 3), and xldot, the rate of xli, is common to the three.
ResonanceRates OneDayRates(const ResonanceTerms& r, double xli, double xldot) {
  constexpr double fasx2 = 0.13130908, fasx4 = 2.8843198, fasx6 = 0.37448087;
  double s1, c1, s2, c2, s3, c3;
  SinCos(xli - fasx2, s1, c1);
  SinCos(2.0 * (xli - fasx4), s2, c2);
  SinCos(3.0 * (xli - fasx6), s3, c3);
  return {r.del1 * s1 + r.del2 * s2 + r.del3 * s3,
          (r.del1 * c1 + 2.0 * r.del2 * c2 + 3.0 * r.del3 * c3) * xldot};
}

// The angles also depend on xomi, so the caller has to give it for the same time as xli.
ResonanceRates HalfDayRates(const ResonanceTerms& r, double xli, double xldot, double xomi) {
  constexpr double g22 = 5.7686396, g32 = 0.95240898, g44 = 1.8014998, g52 = 1.0508330,
                   g54 = 4.4108898;
  const double x2omi = xomi + xomi, x2li = xli + xli;
  // The ten terms: coefficient, angle, and whether the angle holds 2 xli.
  const struct {
    double d, angle;
    bool twice;
  } terms[] = {{r.d2201, x2omi + xli - g22, false}, {r.d2211, xli - g22, false},
               {r.d3210, xomi + xli - g32, false},  {r.d3222, -xomi + xli - g32, false},
               {r.d4410, x2omi + x2li - g44, true}, {r.d4422, x2li - g44, true},
               {r.d5220, xomi + xli - g52, false},  {r.d5232, -xomi + xli - g52, false},
               {r.d5421, xomi + x2li - g54, true},  {r.d5433, -xomi + x2li - g54, true}};
  ResonanceRates rates{0.0, 0.0};
  double once = 0.0, twice = 0.0;
  for (const auto& term : terms) {
    double s = 0.0, c = 0.0;
    SinCos(term.angle, s, c);
    rates.ndot += term.d * s;
    (term.twice ? twice : once) += term.d * c;
  }
  // By the chain rule, terms holding 2 xli count double. The change of xomi with time is not
  // included.
  rates.nddot = (once + 2.0 * twice) * xldot;
  return rates;
}

}  // namespace

// Adds the lunar-solar rates times t first; without a resonance that is all, and m.n stays as it
// was. With one, the integrated longitude and mean motion replace m.m and m.n.
void ApplyDeepSpaceSecular(const Sgp4Model& model, double minutes, MeanElements& m,
                           ResonanceCache* cache) {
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

  // Mean longitude and mean motion of the resonance, stepped from epoch, or
  // from the cache's step when it lies between the epoch and t.
  double xli = r.xlamo, xni = model.no_unkozai, atime = 0.0;
  // The step takes the sign of t, so times before the epoch are integrated backwards.
  const double delt = t > 0.0 ? kStep_min : -kStep_min;
  // The cached step serves only the same model object, recognised by its address, on the same side
  // of the epoch and no farther out than t. A cache at 1440 min is used for t = 2000 but not for t
  // = 1000, which starts again from the epoch.
  if (cache != nullptr && cache->model == &model && cache->atime * delt > 0.0 &&
      std::fabs(t) >= std::fabs(cache->atime)) {
    atime = cache->atime;
    xli = cache->xli;
    xni = cache->xni;
  }
  ResonanceRates rates{};
  double xldot = 0.0;
  for (;;) {
    xldot = xni + r.xfact;
    rates = r.kind == Resonance::kOneDay
                ? OneDayRates(r, xli, xldot)
                : HalfDayRates(r, xli, xldot, model.argpo + model.argpdot * atime);
    // Tested after the rates are computed, because the remainder below needs those at atime. For t
    // = 2000 the loop steps to 720 and 1440 and stops with 560 min left.
    if (std::fabs(t - atime) < kStep_min) break;
    xli = xli + xldot * delt + rates.ndot * kHalfStepSquared_min2;
    xni = xni + rates.ndot * delt + rates.nddot * kHalfStepSquared_min2;
    atime += delt;
  }
  // Saves the last whole step, not the state at t, so that a later call continues on the same 720
  // min grid as one starting from the epoch.
  if (cache != nullptr) *cache = {&model, atime, xli, xni};
  const double ft = t - atime;
  // A second-order expansion covers the remaining ft, which is shorter than one step.
  const double nm = xni + rates.ndot * ft + rates.nddot * ft * ft * 0.5;
  const double xl = xli + xldot * ft + rates.ndot * ft * ft * 0.5;
  if (r.kind == Resonance::kOneDay) {
    // Turns the longitude back into a mean anomaly, so m.node and m.argp must already include
    // their lunar-solar rates.
    m.m = xl - m.node - m.argp + theta;
  } else {
    m.m = xl - 2.0 * m.node + 2.0 * theta;
  }
  m.n = model.no_unkozai + (nm - model.no_unkozai);
}

}  // namespace tuka_tool

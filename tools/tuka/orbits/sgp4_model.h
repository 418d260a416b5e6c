// The constants that SGP4/SDP4 derives once from an element set, and the
// propagator's state at an instant. Angles in radians, time in minutes,
// lengths in Earth radii (WGS-72) unless a name says otherwise; the symbols
// follow Spacetrack Report #3 and its 2006 revision.
#pragma once

namespace tuka_tool {

// Failures of the theory, numbered as the 2006 revision numbers them.
enum class Sgp4Status {
  kOk = 0,
  kMeanEccentricity = 1,       // mean eccentricity outside [-0.001, 1)
  kMeanMotion = 2,             // mean motion not positive
  kPerturbedEccentricity = 3,  // eccentricity after the periodics outside [0, 1]
  kSemiLatusRectum = 4,        // negative semi-latus rectum
  kDecayed = 6,                // radius below the Earth's
};

// Lunar and solar terms of deep-space orbits: periodic coefficients (sun
// s..., moon ...), the mean anomalies of both at epoch, and secular rates.
struct LunarSolarTerms {
  double se2, se3, si2, si3, sl2, sl3, sl4, sgh2, sgh3, sgh4, sh2, sh3;
  double ee2, e3, xi2, xi3, xl2, xl3, xl4, xgh2, xgh3, xgh4, xh2, xh3;
  double zmos, zmol;
  double dedt, didt, dmdt, dnodt, domdt;  // per minute
};

enum class Resonance { kNone = 0, kOneDay = 1, kHalfDay = 2 };

// The geopotential resonance of 24 h and 12 h orbits.
struct ResonanceTerms {
  Resonance kind = Resonance::kNone;
  double d2201 = 0, d2211 = 0, d3210 = 0, d3222 = 0, d4410 = 0, d4422 = 0;
  double d5220 = 0, d5232 = 0, d5421 = 0, d5433 = 0;
  double del1 = 0, del2 = 0, del3 = 0;
  double xfact = 0, xlamo = 0;
};

struct Sgp4Model {
  // Elements at epoch.
  double epoch_days = 0;  // days since 1949-12-31 00:00 UTC
  double bstar = 0, ecco = 0, inclo = 0, nodeo = 0, argpo = 0, mo = 0;
  double no_unkozai = 0;        // Brouwer mean motion, rad/min
  double gsto = 0;              // Greenwich mean sidereal time at epoch
  double sinio = 0, cosio = 1;  // of the inclination at epoch

  bool deep_space = false;
  bool simple_drag = false;  // perigee below 220 km: drag to first order only

  double aycof = 0, con41 = 0, cc1 = 0, cc4 = 0, cc5 = 0, d2 = 0, d3 = 0, d4 = 0;
  double delmo = 0, eta = 0, argpdot = 0, omgcof = 0, sinmao = 0;
  double t2cof = 0, t3cof = 0, t4cof = 0, t5cof = 0;
  double x1mth2 = 0, x7thm1 = 0, mdot = 0, nodedot = 0, xlcof = 0, xmcof = 0, nodecf = 0;

  LunarSolarTerms lunar_solar{};
  ResonanceTerms resonance;
};

// Where the resonance integration of a model last stopped: a caller that
// propagates one satellite to a series of times may keep one, so that each
// call goes on from there instead of from the epoch. The states are the same
// either way (the steps are the same); only the time differs.
struct ResonanceCache {
  const Sgp4Model* model = nullptr;  // the model it belongs to
  double atime = 0.0;                // minutes since epoch, a whole number of steps
  double xli = 0.0, xni = 0.0;       // mean longitude and mean motion there
};

// Mean elements on their way through a propagation.
struct MeanElements {
  double e, i, node, argp, m, n;  // n in rad/min
};

struct TemeState {
  Sgp4Status status = Sgp4Status::kOk;
  double r_km[3] = {0, 0, 0};
  double v_km_s[3] = {0, 0, 0};
};

}  // namespace tuka_tool

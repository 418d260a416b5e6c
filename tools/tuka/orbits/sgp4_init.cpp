/*
 * Derives from one element set the constants that propagation reuses. The elements are converted
 * to radians and minutes, then the mean motion is replaced in place by its recovered value, which
 * the drag, secular and resonance steps read. Each step writes into the shared model, and
 * OrbitShape carries intermediate values between them, so their order is fixed. A trial
 * propagation to zero minutes closes the work and supplies the status.
 */
#include <cmath>

#include "orbits/deep_space.h"
#include "orbits/gmst.h"
#include "orbits/sgp4.h"
#include "orbits/wgs72.h"

namespace tuka_tool {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180.0;

// Brouwer's mean motion from the element set's (Kozai) one, and the
// quantities of the orbit that the rest of the initialisation shares.
struct OrbitShape {
  // Lengths are in Earth radii: ao is the semi-major axis, rp the perigee radius and posq the
  // square of the semi-latus rectum. omeosq is 1 - e^2 and rteosq its root.
  double ao, omeosq, rteosq, cosio, cosio2, sinio, posq, rp, con42;
};

// Kepler's third law gives a first axis ak, a J2 correction refines it to adel, and the correction
// taken again there divides the mean motion. It overwrites no_unkozai, so a second call would
// correct twice. It needs a positive mean motion and an eccentricity below 1, which InitSgp4
// checks first.
OrbitShape RecoverMeanMotion(Sgp4Model& model) {
  const double xke = wgs72::Xke();
  OrbitShape s{};
  const double ak = std::pow(xke / model.no_unkozai, 2.0 / 3.0);
  s.omeosq = 1.0 - model.ecco * model.ecco;
  s.rteosq = std::sqrt(s.omeosq);
  s.cosio = std::cos(model.inclo);
  s.cosio2 = s.cosio * s.cosio;
  const double d1 = 0.75 * wgs72::kJ2 * (3.0 * s.cosio2 - 1.0) / (s.rteosq * s.omeosq);
  double del = d1 / (ak * ak);
  const double adel = ak * (1.0 - del * del - del * (1.0 / 3.0 + 134.0 * del * del / 81.0));
  del = d1 / (adel * adel);
  model.no_unkozai = model.no_unkozai / (1.0 + del);
  s.ao = std::pow(xke / model.no_unkozai, 2.0 / 3.0);
  s.sinio = std::sin(model.inclo);
  const double po = s.ao * s.omeosq;
  s.posq = po * po;
  s.rp = s.ao * (1.0 - model.ecco);
  s.con42 = 1.0 - 5.0 * s.cosio2;
  // Equals 3 cos^2 i - 1, the form LongPeriodic recomputes for deep space; at zero inclination
  // con42 is -4 and con41 is 2.
  model.con41 = -s.con42 - s.cosio2 - s.cosio2;
  return s;
}

// Drag coefficients (C1..C5) and the atmosphere's density parameter s,
// lowered for perigees below 156 km.
void InitDrag(Sgp4Model& model, const OrbitShape& s) {
  const double re = wgs72::kRadius_km;
  double sfour = 78.0 / re + 1.0;
  double qzms24 = std::pow((120.0 - 78.0) / re, 4.0);
  const double perigee_km = (s.rp - 1.0) * re;
  if (perigee_km < 156.0) {
    // sfour is a height in km here and becomes a radius in Earth radii two lines down, so qzms24
    // must be formed in between. A perigee of 130 km gives 52 and a difference of 68; one of 90 km
    // gives 20 and 100. At 156 km the value meets the usual 78.
    sfour = perigee_km < 98.0 ? 20.0 : perigee_km - 78.0;
    qzms24 = std::pow((120.0 - sfour) / re, 4.0);
    sfour = sfour / re + 1.0;
  }
  const double e = model.ecco, j2 = wgs72::kJ2, no = model.no_unkozai;
  const double tsi = 1.0 / (s.ao - sfour);
  model.eta = s.ao * e * tsi;
  const double etasq = model.eta * model.eta;
  const double eeta = e * model.eta;
  // The absolute value keeps the power of 3.5 below real when eta exceeds 1.
  const double psisq = std::fabs(1.0 - etasq);
  const double coef = qzms24 * std::pow(tsi, 4.0);
  const double coef1 = coef / std::pow(psisq, 3.5);
  const double cc2 = coef1 * no *
                     (s.ao * (1.0 + 1.5 * etasq + eeta * (4.0 + etasq)) +
                      0.375 * j2 * tsi / psisq * model.con41 * (8.0 + 3.0 * etasq * (8.0 + etasq)));
  model.cc1 = model.bstar * cc2;
  // Divides by the eccentricity, so the term is dropped for nearly circular orbits; xmcof below
  // has the same limit because eeta also vanishes with e.
  const double cc3 = e > 1.0e-4 ? -2.0 * coef * tsi * wgs72::kJ3OverJ2 * no * s.sinio / e : 0.0;
  model.x1mth2 = 1.0 - s.cosio2;
  model.cc4 = 2.0 * no * coef1 * s.ao * s.omeosq *
              (model.eta * (2.0 + 0.5 * etasq) + e * (0.5 + 2.0 * etasq) -
               j2 * tsi / (s.ao * psisq) *
                   (-3.0 * model.con41 * (1.0 - 2.0 * eeta + etasq * (1.5 - 0.5 * eeta)) +
                    0.75 * model.x1mth2 * (2.0 * etasq - eeta * (1.0 + etasq)) *
                        std::cos(2.0 * model.argpo)));
  model.cc5 = 2.0 * coef1 * s.ao * s.omeosq * (1.0 + 2.75 * (etasq + eeta) + eeta * etasq);
  model.omgcof = model.bstar * cc3 * std::cos(model.argpo);
  model.xmcof = e > 1.0e-4 ? -2.0 / 3.0 * coef * model.bstar / eeta : 0.0;
  model.delmo = std::pow(1.0 + model.eta * std::cos(model.mo), 3.0);
  model.sinmao = std::sin(model.mo);
  // With simple drag these coefficients keep their zero defaults, and SecularGravityAndDrag skips
  // the terms that use them.
  if (!model.simple_drag) {
    const double cc1sq = model.cc1 * model.cc1;
    model.d2 = 4.0 * s.ao * tsi * cc1sq;
    const double temp = model.d2 * tsi * model.cc1 / 3.0;
    model.d3 = (17.0 * s.ao + sfour) * temp;
    model.d4 = 0.5 * temp * s.ao * tsi * (221.0 * s.ao + 31.0 * sfour) * model.cc1;
    model.t3cof = model.d2 + 2.0 * cc1sq;
    model.t4cof = 0.25 * (3.0 * model.d3 + model.cc1 * (12.0 * model.d2 + 10.0 * cc1sq));
    model.t5cof = 0.2 * (3.0 * model.d4 + 12.0 * model.cc1 * model.d3 + 6.0 * model.d2 * model.d2 +
                         15.0 * cc1sq * (2.0 * model.d2 + cc1sq));
  }
}

// Secular rates of the mean anomaly, perigee and node from J2 and J4.
void InitSecularRates(Sgp4Model& model, const OrbitShape& s) {
  const double j2 = wgs72::kJ2, no = model.no_unkozai;
  const double pinvsq = 1.0 / s.posq;
  const double cosio4 = s.cosio2 * s.cosio2;
  const double temp1 = 1.5 * j2 * pinvsq * no;
  const double temp2 = 0.5 * temp1 * j2 * pinvsq;
  const double temp3 = -0.46875 * wgs72::kJ4 * pinvsq * pinvsq * no;
  // Starts from the mean motion itself, so mdot is the full rate of the mean anomaly and not just
  // its perturbation.
  model.mdot = no + 0.5 * temp1 * s.rteosq * model.con41 +
               0.0625 * temp2 * s.rteosq * (13.0 - 78.0 * s.cosio2 + 137.0 * cosio4);
  model.argpdot = -0.5 * temp1 * s.con42 +
                  0.0625 * temp2 * (7.0 - 114.0 * s.cosio2 + 395.0 * cosio4) +
                  temp3 * (3.0 - 36.0 * s.cosio2 + 49.0 * cosio4);
  const double xhdot1 = -temp1 * s.cosio;
  model.nodedot =
      xhdot1 +
      (0.5 * temp2 * (4.0 - 19.0 * s.cosio2) + 2.0 * temp3 * (3.0 - 7.0 * s.cosio2)) * s.cosio;
  // Uses cc1, as does t2cof, so InitDrag must have run before this function.
  model.nodecf = 3.5 * s.omeosq * xhdot1 * model.cc1;
  model.t2cof = 1.5 * model.cc1;
  // The long-period terms divide by 1 + cos i: kept finite at 180 degrees.
  const double one_plus_cos = std::fabs(s.cosio + 1.0) > 1.5e-12 ? s.cosio + 1.0 : 1.5e-12;
  model.xlcof = -0.25 * wgs72::kJ3OverJ2 * s.sinio * (3.0 + 5.0 * s.cosio) / one_plus_cos;
  model.aycof = -0.5 * wgs72::kJ3OverJ2 * s.sinio;
  model.x7thm1 = 7.0 * s.cosio2 - 1.0;
}

}  // namespace

Sgp4Init InitSgp4(const ElementSet& elements) {
  Sgp4Init init;
  Sgp4Model& model = init.model;
  // Formed from the Julian date in one number, as the 2006 revision forms it,
  // so that results agree with other implementations to the last digits.
  model.epoch_days = (elements.epoch.julian_day_whole + elements.epoch.day_fraction) - 2433281.5;
  model.bstar = elements.bstar_per_earth_radius;
  model.ecco = elements.eccentricity;
  model.inclo = elements.inclination_deg * kDegree;
  model.nodeo = elements.right_ascension_deg * kDegree;
  model.argpo = elements.argument_of_perigee_deg * kDegree;
  model.mo = elements.mean_anomaly_deg * kDegree;
  // Revolutions per day to radians per minute: 15 becomes 0.06545.
  model.no_unkozai = elements.mean_motion_rev_day * 2.0 * kPi / 1440.0;
  // Written as a negation so that NaN fails too, as in the eccentricity test below. Both come
  // before RecoverMeanMotion, which divides by the mean motion and by powers of 1 - e^2.
  if (!(model.no_unkozai > 0.0)) {
    init.status = Sgp4Status::kMeanMotion;
    return init;
  }
  if (!(model.ecco >= 0.0 && model.ecco < 1.0)) {
    init.status = Sgp4Status::kMeanEccentricity;
    return init;
  }
  const OrbitShape shape = RecoverMeanMotion(model);
  model.sinio = shape.sinio;
  model.cosio = shape.cosio;
  model.gsto = GreenwichMeanSiderealTime(model.epoch_days + 2433281.5, 0.0);
  // Judged on the recovered mean motion; 225 minutes corresponds to 6.4 revolutions per day.
  model.deep_space = 2.0 * kPi / model.no_unkozai >= 225.0;
  // Also set for deep-space orbits whatever their perigee, and needed before InitDrag, which reads
  // it.
  model.simple_drag = model.deep_space || shape.rp < 220.0 / wgs72::kRadius_km + 1.0;
  InitDrag(model, shape);
  InitSecularRates(model, shape);
  if (model.deep_space) {
    // Must precede the resonance terms, whose xfact adds the lunar and solar rates.
    model.lunar_solar = InitLunarSolarTerms(model);
    model.resonance = InitResonanceTerms(model);
  }
  // Runs the whole theory once at the epoch, which finds failures the two input checks cannot,
  // such as a radius below the Earth's.
  init.status = PropagateSgp4(model, 0.0).status;
  return init;
}

}  // namespace tuka_tool

#include "fix_jacobian.h"

#include "geodetic_conversion.h"
#include "line_of_sight_terms.h"
#include "measurement_models.h"

namespace tuka_tool {
namespace {

// Derivatives used below, with e = (pos - P) / rho and rate = vel . e:
//   d rho / dP = -e,                     d rho / d pos = e,
//   d rate / dP = -(vel - rate e) / rho, d rate / d pos = (vel - rate e) / rho,
//   d rate / d vel = e.
// DopplerDifference(P, A, B, f) = (f / c) (rate_B - rate_A).

void SetRow(Matrix3& j, int row, const tuka::EcefPoint& v) {
  j[3 * row] = v.x;
  j[3 * row + 1] = v.y;
  j[3 * row + 2] = v.z;
}

tuka::EcefPoint Combined(double a, const tuka::EcefPoint& u, double b, const tuka::EcefPoint& v) {
  return {a * u.x + b * v.x, a * u.y + b * v.y, a * u.z + b * v.z};
}

void SetState(StateSensitivity& s, int row, const tuka::EcefPoint& position,
              const tuka::EcefPoint& velocity) {
  s.rows[row] = {position.x, position.y, position.z, velocity.x, velocity.y, velocity.z};
}

}  // namespace

Matrix3 FixJacobian(const Scenario& s, const tuka::EcefPoint& p) {
  Matrix3 j{};
  if (s.setup == Setup::TwoSatellites) {
    const LineOfSightTerms a = LineOfSightAt(p, s.two.sat1);
    const LineOfSightTerms b = LineOfSightAt(p, s.two.sat2);
    const double nu = s.two.freqTarget / tuka::LIGHT_SPEED;
    SetRow(j, 0, Combined(-1.0, b.toward, 1.0, a.toward));
    SetRow(j, 1, Combined(-nu, b.rateSlope, nu, a.rateSlope));
  } else {
    const LineOfSightTerms e0 = LineOfSightAt(p, s.one.s0);
    const LineOfSightTerms e1 = LineOfSightAt(p, s.one.s1);
    const LineOfSightTerms e2 = LineOfSightAt(p, s.one.s2);
    const double nu = s.one.freq / tuka::LIGHT_SPEED;
    SetRow(j, 0, Combined(-nu, e1.rateSlope, nu, e0.rateSlope));
    SetRow(j, 1, Combined(-nu, e2.rateSlope, nu, e0.rateSlope));
  }
  SetRow(j, 2,
         {2.0 * p.x / tuka::EARTH_A, 2.0 * p.y / tuka::EARTH_A,
          2.0 * p.z / (tuka::EARTH_A * tuka::ONE_MINUS_E2)});
  return j;
}

std::vector<StateSensitivity> EphemerisSensitivity(const Scenario& s, const tuka::EcefPoint& p) {
  if (s.setup == Setup::TwoSatellites) {
    const tuka::EcefPoint r = tuka::GeodeticToEcef(s.two.refStation);
    const double nuTarget = s.two.freqTarget / tuka::LIGHT_SPEED;
    const double nuRef = s.two.freqRef / tuka::LIGHT_SPEED;
    std::vector<StateSensitivity> out(2);
    const SatState* satellites[] = {&s.two.sat1, &s.two.sat2};
    for (int k = 0; k < 2; ++k) {
      const LineOfSightTerms atEmitter = LineOfSightAt(p, *satellites[k]);
      const LineOfSightTerms atStation = LineOfSightAt(r, *satellites[k]);
      // sat2's terms enter with +, sat1's with -.
      const double sign = k == 1 ? 1.0 : -1.0;
      SetState(out[k], 0, Combined(sign, atEmitter.toward, -sign, atStation.toward), {0, 0, 0});
      SetState(out[k], 1,
               Combined(sign * nuTarget, atEmitter.rateSlope, -sign * nuRef, atStation.rateSlope),
               Combined(sign * nuTarget, atEmitter.toward, -sign * nuRef, atStation.toward));
    }
    return out;
  }
  const double nu = s.one.freq / tuka::LIGHT_SPEED;
  const LineOfSightTerms e[] = {LineOfSightAt(p, s.one.s0), LineOfSightAt(p, s.one.s1),
                                LineOfSightAt(p, s.one.s2)};
  std::vector<StateSensitivity> out(3);
  const tuka::EcefPoint zero{0, 0, 0};
  for (int row = 0; row < 2; ++row) {
    // Row 1 is epoch 1 minus epoch 0, row 2 epoch 2 minus epoch 0.
    SetState(out[0], row, Combined(-nu, e[0].rateSlope, 0.0, zero),
             Combined(-nu, e[0].toward, 0.0, zero));
    SetState(out[row + 1], row, Combined(nu, e[row + 1].rateSlope, 0.0, zero),
             Combined(nu, e[row + 1].toward, 0.0, zero));
  }
  return out;
}

}  // namespace tuka_tool

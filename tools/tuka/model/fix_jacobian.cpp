#include "model/fix_jacobian.h"

#include "geodetic_conversion.h"
#include "line_of_sight.h"
#include "measurement_models.h"
#include "model/fix_model.h"
#include "vector3.h"

namespace tuka_tool {
namespace {

// Derivatives used below, with e = (pos - P) / rho and rate = vel . e:
//   d rho / dP = -e,                     d rho / d pos = e,
//   d rate / dP = -(vel - rate e) / rho, d rate / d pos = (vel - rate e) / rho,
//   d rate / d vel = e.
// DopplerDifference(P, A, B, f) = (f / c) (rate_B - rate_A).

// The satellite's direction from P and the gradient of its range rate,
// from the refinement's line of sight, whose unit vector points the other
// way (from the satellite to P); flipping it leaves the gradient unchanged.
struct Sight {
  tuka::EcefPoint toward;     // e
  tuka::EcefPoint rateSlope;  // (vel - rate e) / rho
};

Sight SightOf(const tuka::EcefPoint& p, const SatState& satellite) {
  const tuka::LineOfSight line = tuka::LineOfSightFrom(satellite, p);
  return {tuka::Scale(-1.0, line.unit),
          tuka::LineOfSightRateGradient(line, tuka::VelocityOf(satellite))};
}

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

std::vector<StateSensitivity> SensitivityOf(const TwoSatelliteMeasurements& m,
                                            const tuka::EcefPoint& p) {
  const tuka::EcefPoint r = tuka::GeodeticToEcef(m.refStation);
  const double nuTarget = m.freqTarget / tuka::LIGHT_SPEED;
  const double nuRef = m.freqRef / tuka::LIGHT_SPEED;
  std::vector<StateSensitivity> out(2);
  const SatState* satellites[] = {&m.sat1, &m.sat2};
  for (int k = 0; k < 2; ++k) {
    const Sight atEmitter = SightOf(p, *satellites[k]);
    const Sight atStation = SightOf(r, *satellites[k]);
    // sat2's terms enter with +, sat1's with -.
    const double sign = k == 1 ? 1.0 : -1.0;
    SetState(out[k], 0, Combined(sign, atEmitter.toward, -sign, atStation.toward), {0, 0, 0});
    SetState(out[k], 1,
             Combined(sign * nuTarget, atEmitter.rateSlope, -sign * nuRef, atStation.rateSlope),
             Combined(sign * nuTarget, atEmitter.toward, -sign * nuRef, atStation.toward));
  }
  return out;
}

std::vector<StateSensitivity> SensitivityOf(const OneSatelliteMeasurements& m,
                                            const tuka::EcefPoint& p) {
  const double nu = m.freq / tuka::LIGHT_SPEED;
  const Sight e[] = {SightOf(p, m.s0), SightOf(p, m.s1), SightOf(p, m.s2)};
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

}  // namespace

Matrix3 FixJacobian(const Scenario& s, const tuka::EcefPoint& p) {
  const tuka::MeasurementRows rows = FixRowsAt(s, p);
  Matrix3 j{};
  SetRow(j, 0, rows.gradient1);
  SetRow(j, 1, rows.gradient2);
  SetRow(j, 2, tuka::EllipsoidGradient(p));
  return j;
}

std::vector<StateSensitivity> EphemerisSensitivity(const Scenario& s, const tuka::EcefPoint& p) {
  return std::visit([&p](const auto& m) { return SensitivityOf(m, p); }, s.setup);
}

}  // namespace tuka_tool

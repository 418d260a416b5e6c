#include "orbits/orbital_state_error.h"

#include <cmath>

namespace tuka_tool {
namespace {

void Cross(const double (&a)[3], const double (&b)[3], double (&out)[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

void Normalise(double (&v)[3]) {
  const double norm = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  for (double& c : v) c /= norm;
}

}  // namespace

StateError RadialAlongCrossError(const double (&sigma)[3], double n, const EarthFixedState& state) {
  // Radial, along-track and cross-track axes of the inertial motion: the
  // Earth-fixed velocity plus the Earth's rotation of the position.
  const double w = kEarthRotation_rad_s;
  double radial[3] = {state.r_m[0], state.r_m[1], state.r_m[2]};
  const double inertial[3] = {state.v_m_s[0] - w * state.r_m[1], state.v_m_s[1] + w * state.r_m[0],
                              state.v_m_s[2]};
  double normal[3], along[3];
  Cross(radial, inertial, normal);
  Normalise(radial);
  Normalise(normal);
  Cross(normal, radial, along);

  StateError error;
  for (int i = 0; i < 3; ++i) {
    error.frameToEarthFixed[i * 3 + 0] = radial[i];
    error.frameToEarthFixed[i * 3 + 1] = along[i];
    error.frameToEarthFixed[i * 3 + 2] = normal[i];
  }
  // e = A z for independent z = (dR, dT, dN, wR, wN) of deviations s.
  const double s[5] = {sigma[0], sigma[1], sigma[2], n * sigma[0], n * sigma[2]};
  double a[6][5] = {};
  a[0][0] = 1.0;  // radial
  a[1][1] = 1.0;  // along-track
  a[2][2] = 1.0;  // cross-track
  a[3][1] = -n;   // radial velocity: the along-track offset turns it
  a[3][3] = 1.0;  // and the radial oscillation's own rate
  a[4][0] = -n;   // along-track velocity: slower when higher
  a[5][4] = 1.0;  // cross-track velocity: the plane's oscillation
  // Earth-fixed velocity error: minus w x (position error), w = w z with z
  // in the radial, along-track, cross-track axes.
  const double z[3] = {radial[2], along[2], normal[2]};
  double b[6][6] = {};
  for (int i = 0; i < 6; ++i) b[i][i] = 1.0;
  const double wz[3] = {w * z[0], w * z[1], w * z[2]};
  // -[w]x: row i of the skew matrix of wz, negated.
  b[3][1] = wz[2];
  b[3][2] = -wz[1];
  b[4][0] = -wz[2];
  b[4][2] = wz[0];
  b[5][0] = wz[1];
  b[5][1] = -wz[0];
  double ba[6][5] = {};
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 5; ++j)
      for (int k = 0; k < 6; ++k) ba[i][j] += b[i][k] * a[k][j];
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) {
      double sum = 0.0;
      for (int k = 0; k < 5; ++k) sum += ba[i][k] * s[k] * s[k] * ba[j][k];
      error.covariance[i * 6 + j] = sum;
    }
  return error;
}

}  // namespace tuka_tool

// The Gauss-Newton refinement shared by both fixes: three equations in the
// emitter's Cartesian coordinates, of which the first two are the fix's own
// measurements and the third pins the estimate to the ellipsoid.
#pragma once

#include "DLL_TUKA.h"
#include "earth_model.h"
#include "fix_constants.h"
#include "geodetic_conversion.h"
#include "matrix3.h"

namespace tuka {

// The two measurement rows of a fix at one estimate: model values and their
// gradients with respect to the estimate.
struct MeasurementRows {
  double value1;
  double value2;
  EcefPoint gradient1;
  EcefPoint gradient2;
};

// EARTH_A * ONE_MINUS_E2 and 2 / EARTH_A, as the ellipsoid row uses them.
inline constexpr double POLAR_SCALE = 6335439.72410586;
inline constexpr double TWO_OVER_EARTH_A = 3.1357116891210273e-07;

// (x^2 + y^2) / EARTH_A + z^2 / POLAR_SCALE: EARTH_A exactly on the ellipsoid.
inline double EllipsoidValue(const EcefPoint& p) {
  return (p.x * p.x + p.y * p.y) / EARTH_A + p.z * p.z / POLAR_SCALE;
}

inline EcefPoint EllipsoidGradient(const EcefPoint& p) {
  return {p.x * TWO_OVER_EARTH_A, p.y * TWO_OVER_EARTH_A, (p.z * 2.0) / POLAR_SCALE};
}

// Starts from `candidate` as it stands (height included), makes exactly
// REFINE_PASSES passes of P <- P - (J^T J)^-1 J^T (h - m), and overwrites all
// of `candidate` with the last estimate in geodetic form. The rows come from
// `EvaluateRows(equations, P)`; measured1 and measured2 are their measured
// values. Nothing tests for convergence, divergence or NaN: the 20th
// estimate is returned whatever it holds.
template <class Equations>
void RefineOnEllipsoid(const Equations& equations, double measured1, double measured2,
                       GeoPoint& candidate) {
  const double measured[3] = {measured1, measured2, EARTH_A};
  EcefPoint p = GeodeticToEcef(candidate);
  for (int pass = 0; pass < REFINE_PASSES; ++pass) {
    const MeasurementRows rows = EvaluateRows(equations, p);
    const EcefPoint gradient3 = EllipsoidGradient(p);
    const double model[3] = {rows.value1, rows.value2, EllipsoidValue(p)};
    const double jacobian[MATRIX3_SIZE] = {rows.gradient1.x, rows.gradient1.y, rows.gradient1.z,  //
                                           rows.gradient2.x, rows.gradient2.y, rows.gradient2.z,  //
                                           gradient3.x,      gradient3.y,      gradient3.z};
    double transposed[MATRIX3_SIZE];
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) transposed[3 * i + j] = jacobian[3 * j + i];
    }
    double normal[MATRIX3_SIZE];
    MatMul3(transposed, jacobian, normal);
    MatInvert3(normal);
    double stepMatrix[MATRIX3_SIZE];
    MatMul3(normal, transposed, stepMatrix);

    double residual[3];
    for (int r = 0; r < 3; ++r) residual[r] = model[r] - measured[r];
    double step[3];
    for (int r = 0; r < 3; ++r) {
      double sum = 0.0;
      sum = sum + residual[0] * stepMatrix[3 * r + 0];
      sum = sum + residual[1] * stepMatrix[3 * r + 1];
      sum = sum + residual[2] * stepMatrix[3 * r + 2];
      step[r] = sum;
    }
    p = {p.x - step[0], p.y - step[1], p.z - step[2]};
  }
  candidate = EcefToGeodetic(p);
}

}  // namespace tuka

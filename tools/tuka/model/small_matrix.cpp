/*
 * Multiplies, transposes and inverts row-major 3x3 matrices, returning a new matrix each time.
 */
#include "model/small_matrix.h"

#include <cmath>
#include <limits>

#include "matrix3.h"

namespace tuka_tool {

Matrix3 Product(const Matrix3& a, const Matrix3& b) {
  Matrix3 r;
  tuka::MatMul3(a.data(), b.data(), r.data());
  return r;
}

Matrix3 Transposed(const Matrix3& a) {
  return {a[0], a[3], a[6], a[1], a[4], a[7], a[2], a[5], a[8]};
}

Matrix3 Inverse(const Matrix3& m) {
  // Stored already transposed, so the cofactors of the first row sit at 0, 3 and 6, where the
  // determinant takes them. For diag(2, 4, 5) the determinant is 2 * 20 = 40 and r[0] = 20 / 40 =
  // 0.5.
  const Matrix3 cofactorT = {
      m[4] * m[8] - m[5] * m[7], m[2] * m[7] - m[1] * m[8], m[1] * m[5] - m[2] * m[4],
      m[5] * m[6] - m[3] * m[8], m[0] * m[8] - m[2] * m[6], m[2] * m[3] - m[0] * m[5],
      m[3] * m[7] - m[4] * m[6], m[1] * m[6] - m[0] * m[7], m[0] * m[4] - m[1] * m[3]};
  const double determinant = m[0] * cofactorT[0] + m[1] * cofactorT[3] + m[2] * cofactorT[6];
  Matrix3 r;
  if (determinant == 0.0 || !std::isfinite(determinant)) {
    r.fill(std::numeric_limits<double>::quiet_NaN());
    return r;
  }
  for (int i = 0; i < 9; ++i) r[i] = cofactorT[i] / determinant;
  return r;
}

}  // namespace tuka_tool

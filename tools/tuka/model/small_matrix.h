// 3x3 matrices for the tool's error propagation, row by row, as the
// library's kernel lays them out. The product is the kernel's; the inverse
// is the tool's own, since the kernel's leaves a singular matrix half
// eliminated where error propagation needs to see NaN.
#pragma once

#include <array>

namespace tuka_tool {

using Matrix3 = std::array<double, 9>;  // element (i, j) at 3 * i + j

Matrix3 Product(const Matrix3& a, const Matrix3& b);
Matrix3 Transposed(const Matrix3& a);

// The inverse through the adjugate; NaN everywhere when the determinant is
// 0 or not finite.
Matrix3 Inverse(const Matrix3& a);

}  // namespace tuka_tool

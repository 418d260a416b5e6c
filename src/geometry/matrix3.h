// The 3x3 matrix kernel of the least-squares step: nine doubles, row by row,
// element (i, j) at index 3 * i + j.
#pragma once

namespace tuka {

inline constexpr int MATRIX3_SIZE = 9;

// r = a * b. r must not overlap a or b: it is written while they are read.
// Each element is 0 + a(i,0) b(0,j) + a(i,1) b(1,j) + a(i,2) b(2,j), summed
// left to right, so -0 products come back as +0.
void MatMul3(const double a[MATRIX3_SIZE], const double b[MATRIX3_SIZE], double r[MATRIX3_SIZE]);

// Replaces m by its inverse: Gauss-Jordan elimination in place with full
// pivoting. When the largest remaining magnitude of a pass is at most 2^-53
// (an absolute threshold), the matrix counts as singular: inversion stops in
// that pass, silently, leaving m as the completed passes made it, exchanges
// not undone. NaN elements are never chosen as pivots.
void MatInvert3(double m[MATRIX3_SIZE]);

}  // namespace tuka

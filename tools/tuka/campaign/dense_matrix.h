// Dense symmetric positive-definite algebra for the fusion: the Cholesky
// factor of the rows' covariance, whitening, and the normal equations.
#pragma once

#include <vector>

namespace tuka_tool {

// A square matrix, row by row: element (i, j) at n * i + j.
struct SquareMatrix {
  int n = 0;
  std::vector<double> values;
  double& operator()(int i, int j) { return values[static_cast<std::size_t>(n) * i + j]; }
  double operator()(int i, int j) const { return values[static_cast<std::size_t>(n) * i + j]; }
};

SquareMatrix ZeroMatrix(int n);

// Replaces the lower triangle of `a` with L, a = L L^T (the upper triangle
// is left as it was). False, and `a` undefined, when `a` is not positive
// definite (a pivot at or below 0, or not finite).
bool CholeskyInPlace(SquareMatrix& a);

// x <- L^-1 x for the lower triangle L of `l`.
void ForwardSubstitute(const SquareMatrix& l, std::vector<double>& x);

// x <- L^-T x for the lower triangle L of `l`.
void BackSubstitute(const SquareMatrix& l, std::vector<double>& x);

// The inverse of a symmetric positive-definite matrix; empty (n 0) when it
// is not positive definite.
SquareMatrix SymmetricInverse(const SquareMatrix& a);

// The eigenvalues of a symmetric matrix, ascending (cyclic Jacobi rotations:
// for the few hundred rows of a campaign's global draws at most).
std::vector<double> SymmetricEigenvalues(SquareMatrix a);

// The solution of a x = b for a symmetric positive-definite `a`; empty when
// it is not positive definite.
std::vector<double> SymmetricSolve(const SquareMatrix& a, const std::vector<double>& b);

}  // namespace tuka_tool

/*
 * Factors symmetric positive-definite matrices, solves and inverts through that factor, and finds
 * eigenvalues of symmetric matrices by plane rotations. SymmetricSolve and SymmetricInverse copy
 * their argument, factor the copy with CholeskyInPlace, then run ForwardSubstitute and
 * BackSubstitute in that order on each right-hand side. The substitutions check nothing
 * themselves, so a factorisation that returned false must not reach them. Failure travels to the
 * caller as an empty result.
 */
#include "campaign/dense_matrix.h"

#include <algorithm>
#include <cmath>

namespace tuka_tool {

SquareMatrix ZeroMatrix(int n) {
  return {n, std::vector<double>(static_cast<std::size_t>(n) * n, 0.0)};
}

bool CholeskyInPlace(SquareMatrix& a) {
  // Column j needs columns 0 to j - 1 finished. For [[4, 2], [2, 5]] the factor gets 2, then 2 / 2
  // = 1 below it, then sqrt(5 - 1 * 1) = 2.
  for (int j = 0; j < a.n; ++j) {
    double pivot = a(j, j);
    for (int k = 0; k < j; ++k) pivot -= a(j, k) * a(j, k);
    // Negated so that a NaN pivot, which fails every comparison, is refused as well.
    if (!(pivot > 0.0) || !std::isfinite(pivot)) return false;
    const double diagonal = std::sqrt(pivot);
    a(j, j) = diagonal;
    for (int i = j + 1; i < a.n; ++i) {
      double sum = a(i, j);
      const double* rowI = &a.values[static_cast<std::size_t>(a.n) * i];
      const double* rowJ = &a.values[static_cast<std::size_t>(a.n) * j];
      for (int k = 0; k < j; ++k) sum -= rowI[k] * rowJ[k];
      a(i, j) = sum / diagonal;
    }
  }
  return true;
}

void ForwardSubstitute(const SquareMatrix& l, std::vector<double>& x) {
  for (int i = 0; i < l.n; ++i) {
    double sum = x[i];
    const double* row = &l.values[static_cast<std::size_t>(l.n) * i];
    for (int k = 0; k < i; ++k) sum -= row[k] * x[k];
    x[i] = sum / row[i];
  }
}

void BackSubstitute(const SquareMatrix& l, std::vector<double>& x) {
  for (int i = l.n - 1; i >= 0; --i) {
    double sum = x[i];
    // Row i of L^T is column i of L, hence l(k, i). Running i downwards means each x[k] used here
    // is already solved.
    for (int k = i + 1; k < l.n; ++k) sum -= l(k, i) * x[k];
    x[i] = sum / l(i, i);
  }
}

std::vector<double> SymmetricSolve(const SquareMatrix& a, const std::vector<double>& b) {
  SquareMatrix l = a;
  if (!CholeskyInPlace(l)) return {};
  std::vector<double> x = b;
  ForwardSubstitute(l, x);
  BackSubstitute(l, x);
  return x;
}

std::vector<double> SymmetricEigenvalues(SquareMatrix a) {
  const int n = a.n;
  for (int sweep = 0; sweep < 100; ++sweep) {
    double off = 0.0, scale = 0.0;
    for (int i = 0; i < n; ++i) {
      scale += a(i, i) * a(i, i);
      for (int j = i + 1; j < n; ++j) off += a(i, j) * a(i, j);
    }
    if (off <= 1e-30 * scale || off == 0.0) break;
    for (int p = 0; p < n; ++p) {
      for (int q = p + 1; q < n; ++q) {
        const double apq = a(p, q);
        if (apq == 0.0) continue;
        const double theta = (a(q, q) - a(p, p)) / (2.0 * apq);
        // The smaller root of t^2 + 2 theta t - 1 = 0 turns by at most 45 degrees and zeroes a(p,
        // q). For [[2, 1], [1, 2]], theta is 0 and t is 1, which leaves 1 and 3 on the diagonal.
        const double t =
            (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
        const double c = 1.0 / std::sqrt(t * t + 1.0);
        const double s = t * c;
        for (int k = 0; k < n; ++k) {
          const double akp = a(k, p), akq = a(k, q);
          a(k, p) = c * akp - s * akq;
          a(k, q) = s * akp + c * akq;
        }
        for (int k = 0; k < n; ++k) {
          const double apk = a(p, k), aqk = a(q, k);
          a(p, k) = c * apk - s * aqk;
          a(q, k) = s * apk + c * aqk;
        }
      }
    }
  }
  std::vector<double> values(n);
  for (int i = 0; i < n; ++i) values[i] = a(i, i);
  std::sort(values.begin(), values.end());
  return values;
}

SquareMatrix SymmetricInverse(const SquareMatrix& a) {
  SquareMatrix l = a;
  if (!CholeskyInPlace(l)) return {};
  SquareMatrix inverse = ZeroMatrix(a.n);
  // Column j of the inverse solves a x = e_j, so one factorisation serves all columns.
  for (int j = 0; j < a.n; ++j) {
    std::vector<double> column(a.n, 0.0);
    column[j] = 1.0;
    ForwardSubstitute(l, column);
    BackSubstitute(l, column);
    for (int i = 0; i < a.n; ++i) inverse(i, j) = column[i];
  }
  return inverse;
}

}  // namespace tuka_tool

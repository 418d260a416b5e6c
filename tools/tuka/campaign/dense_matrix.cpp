#include "campaign/dense_matrix.h"

#include <cmath>

namespace tuka_tool {

SquareMatrix ZeroMatrix(int n) {
  return {n, std::vector<double>(static_cast<std::size_t>(n) * n, 0.0)};
}

bool CholeskyInPlace(SquareMatrix& a) {
  for (int j = 0; j < a.n; ++j) {
    double pivot = a(j, j);
    for (int k = 0; k < j; ++k) pivot -= a(j, k) * a(j, k);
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

SquareMatrix SymmetricInverse(const SquareMatrix& a) {
  SquareMatrix l = a;
  if (!CholeskyInPlace(l)) return {};
  SquareMatrix inverse = ZeroMatrix(a.n);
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

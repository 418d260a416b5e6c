/*
 * Carries a state's covariance from the error's own frame into the Earth-fixed one, and works out
 * how the errors of two states from one source vary together. Matrices are 36 doubles, row by row,
 * and both results go through the same rotation and product helpers. The cross-covariance first
 * splits each covariance into its triangular factor, so two states with different figures can
 * still share one draw.
 */
#include "orbits/state_error.h"

#include <cmath>

namespace tuka_tool {
namespace {

using Matrix6 = std::array<double, 36>;

// The 6x6 block-diagonal rotation diag(R, R) of a 3x3 rotation R.
Matrix6 BlockRotation(const std::array<double, 9>& r) {
  // Counting from 0, row 3, column 5 (index 23) takes r[2]. The off-diagonal 3x3 blocks stay zero,
  // so position and velocity do not mix.
  Matrix6 out{};
  for (int block = 0; block < 2; ++block) {
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) out[(3 * block + i) * 6 + 3 * block + j] = r[i * 3 + j];
    }
  }
  return out;
}

// A B.
Matrix6 Product(const Matrix6& a, const Matrix6& b) {
  Matrix6 out{};
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 6; ++j) {
      double sum = 0.0;
      for (int k = 0; k < 6; ++k) sum += a[i * 6 + k] * b[k * 6 + j];
      out[i * 6 + j] = sum;
    }
  }
  return out;
}

// A C B^T.
Matrix6 Sandwich(const Matrix6& a, const Matrix6& c, const Matrix6& b) {
  const Matrix6 ac = Product(a, c);
  Matrix6 out{};
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 6; ++j) {
      double sum = 0.0;
      // Reading row j of b where a product would read a column gives the transpose without a copy.
      for (int k = 0; k < 6; ++k) sum += ac[i * 6 + k] * b[j * 6 + k];
      out[i * 6 + j] = sum;
    }
  }
  return out;
}

}  // namespace

std::array<double, 36> EarthFixedCovariance(const StateError& error) {
  const Matrix6 r = BlockRotation(error.frameToEarthFixed);
  return Sandwich(r, error.covariance, r);
}

std::array<double, 36> CovarianceFactor(const std::array<double, 36>& covariance) {
  Matrix6 l{};
  // Each column needs the ones to its left finished. A leading block 4, 2 / 2, 5 gives 2 and 1 in
  // the first column, then a pivot of 5 - 1 = 4 and a root of 2.
  for (int j = 0; j < 6; ++j) {
    double pivot = covariance[j * 6 + j];
    for (int k = 0; k < j; ++k) pivot -= l[j * 6 + k] * l[j * 6 + k];
    // Rounding of a singular covariance (velocity tied to position) leaves
    // pivots of order 1e-16 of the diagonal: those columns are zero.
    if (!(pivot > 1e-12 * covariance[j * 6 + j])) continue;
    const double root = std::sqrt(pivot);
    l[j * 6 + j] = root;
    for (int i = j + 1; i < 6; ++i) {
      double sum = covariance[i * 6 + j];
      for (int k = 0; k < j; ++k) sum -= l[i * 6 + k] * l[j * 6 + k];
      l[i * 6 + j] = sum / root;
    }
  }
  return l;
}

std::array<double, 36> CrossCovariance(const StateError& a, const StateError& b, double dt_s) {
  if (a.source.empty() || a.source != b.source) return {};
  // The default infinite correlation time makes this exp(-0) = 1 for any finite dt_s.
  const double rho = std::exp(-std::fabs(dt_s) / a.correlationTime_s);
  Matrix6 shared{};
  for (int i = 0; i < 6; ++i) shared[i * 6 + i] = rho;
  // (R_a L_a) (rho I) (R_b L_b)^T.
  const Matrix6 factor_a =
      Product(BlockRotation(a.frameToEarthFixed), CovarianceFactor(a.covariance));
  const Matrix6 factor_b =
      Product(BlockRotation(b.frameToEarthFixed), CovarianceFactor(b.covariance));
  return Sandwich(factor_a, shared, factor_b);
}

bool IsZero(const StateError& error) {
  for (double v : error.covariance) {
    if (v != 0.0) return false;
  }
  return true;
}

}  // namespace tuka_tool

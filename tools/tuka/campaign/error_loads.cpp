/*
 * Turns the error description of a source into columns that, multiplied by independent standard
 * normal draws, reproduce its covariance. OwnLoads merges the position and velocity sigmas with an
 * unnamed state error, while SharedLoads handles a state error that names its ephemeris, rooted in
 * the error's frame and then rotated. SharesItsError separates the two cases. Both paths take
 * their roots from RootColumns, which relies on Eigen, except when OwnLoads has only sigmas to
 * deal with.
 */
#include "campaign/error_loads.h"

#include <algorithm>
#include <cmath>

namespace tuka_tool {
namespace {

using Matrix6 = std::array<double, 36>;

// Eigenvalues and eigenvectors (columns of `vectors`) of a symmetric 6x6
// matrix by cyclic Jacobi rotations.
void Eigen(Matrix6 a, std::array<double, 6>& values, Matrix6& vectors) {
  // Starts as the identity and collects each rotation, so that on exit V D V^T gives back the
  // input matrix.
  vectors = {};
  for (int i = 0; i < 6; ++i) vectors[i * 6 + i] = 1.0;
  for (int sweep = 0; sweep < 60; ++sweep) {
    double off = 0.0;
    double scale = 0.0;
    for (int i = 0; i < 6; ++i) {
      scale += a[i * 6 + i] * a[i * 6 + i];
      for (int j = i + 1; j < 6; ++j) off += a[i * 6 + j] * a[i * 6 + j];
    }
    // Both sums are of squares, so 1e-30 means off-diagonal elements around 1e-15 of the diagonal
    // ones, near the limit of double precision.
    if (off <= 1e-30 * scale || off == 0.0) break;
    for (int p = 0; p < 6; ++p) {
      for (int q = p + 1; q < 6; ++q) {
        const double apq = a[p * 6 + q];
        if (apq == 0.0) continue;
        const double theta = (a[q * 6 + q] - a[p * 6 + p]) / (2.0 * apq);
        const double t =
            (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
        const double c = 1.0 / std::sqrt(t * t + 1.0);
        const double s = t * c;
        // The rotation goes on the columns first and then on the rows, J^T A J, which keeps the
        // eigenvalues. The eigenvectors below take the column rotation only.
        for (int k = 0; k < 6; ++k) {
          const double akp = a[k * 6 + p];
          const double akq = a[k * 6 + q];
          a[k * 6 + p] = c * akp - s * akq;
          a[k * 6 + q] = s * akp + c * akq;
        }
        for (int k = 0; k < 6; ++k) {
          const double apk = a[p * 6 + k];
          const double aqk = a[q * 6 + k];
          a[p * 6 + k] = c * apk - s * aqk;
          a[q * 6 + k] = s * apk + c * aqk;
        }
        for (int k = 0; k < 6; ++k) {
          const double vkp = vectors[k * 6 + p];
          const double vkq = vectors[k * 6 + q];
          vectors[k * 6 + p] = c * vkp - s * vkq;
          vectors[k * 6 + q] = s * vkp + c * vkq;
        }
      }
    }
  }
  for (int i = 0; i < 6; ++i) values[i] = a[i * 6 + i];
}

// The columns of the root, all six (zero where the eigenvalue vanishes).
std::array<Load, 6> RootColumns(const Matrix6& covariance) {
  std::array<double, 6> values{};
  Matrix6 vectors{};
  Eigen(covariance, values, vectors);
  const double largest = *std::max_element(values.begin(), values.end());
  std::array<Load, 6> out{};
  for (int j = 0; j < 6; ++j) {
    // Rounding leaves a vanishing eigenvalue of either sign.
    if (!(values[j] > 1e-14 * largest)) continue;
    // A unit eigenvector scaled by the root of its eigenvalue makes A A^T equal V D V^T. An
    // eigenvalue of 9 gives a column of length 3.
    const double root = std::sqrt(values[j]);
    for (int i = 0; i < 6; ++i) out[j][i] = vectors[i * 6 + j] * root;
  }
  return out;
}

// An exact comparison is enough, because RootColumns leaves a skipped column at its initial zeros.
bool Vanishes(const Load& l) {
  return std::all_of(l.begin(), l.end(), [](double v) { return v == 0.0; });
}

}  // namespace

std::vector<Load> SquareRootColumns(const std::array<double, 36>& covariance) {
  std::vector<Load> out;
  if (std::all_of(covariance.begin(), covariance.end(), [](double v) { return v == 0.0; })) {
    return out;
  }
  for (const Load& l : RootColumns(covariance)) {
    if (!Vanishes(l)) out.push_back(l);
  }
  return out;
}

// OwnLoads takes a state error only when its source name is empty, this test only when it is not,
// so the same error is never counted as both own and shared.
bool SharesItsError(const ErrorSource& source) {
  return !source.station && !source.error.source.empty() && !IsZero(source.error);
}

std::vector<Load> OwnLoads(const ErrorSource& source) {
  Matrix6 covariance{};
  if (!source.station && source.error.source.empty() && !IsZero(source.error)) {
    covariance = EarthFixedCovariance(source.error);
  }
  const bool diagonalOnly =
      std::all_of(covariance.begin(), covariance.end(), [](double v) { return v == 0.0; });
  if (diagonalOnly) {
    // The common case, exactly: one column per deviating component.
    std::vector<Load> out;
    // Components 0 to 2 are position and 3 to 5 velocity. A positionSigma of 10 with a
    // velocitySigma of 0 gives three columns, each with 10 on one axis.
    for (int c = 0; c < 6; ++c) {
      const double sigma = c < 3 ? source.positionSigma : source.velocitySigma;
      if (sigma == 0.0) continue;
      Load l{};
      l[c] = sigma;
      out.push_back(l);
    }
    return out;
  }
  // Independent errors add as variances, so the sigmas go squared onto the diagonal before the
  // root is taken.
  for (int c = 0; c < 6; ++c) {
    const double sigma = c < 3 ? source.positionSigma : source.velocitySigma;
    covariance[c * 6 + c] += sigma * sigma;
  }
  return SquareRootColumns(covariance);
}

std::array<Load, 6> SharedLoads(const ErrorSource& source) {
  const std::array<Load, 6> root = RootColumns(source.error.covariance);
  const std::array<double, 9>& r = source.error.frameToEarthFixed;
  // Zero columns keep their place, since the fit finds the draw of column j by adding j to the
  // source's first shared draw.
  std::array<Load, 6> out{};
  for (int j = 0; j < 6; ++j) {
    // Position and velocity are rotated separately by the same 3x3 matrix.
    for (int block = 0; block < 2; ++block) {
      for (int i = 0; i < 3; ++i) {
        double sum = 0.0;
        for (int k = 0; k < 3; ++k) sum += r[i * 3 + k] * root[j][3 * block + k];
        out[j][3 * block + i] = sum;
      }
    }
  }
  return out;
}

double DrawCorrelation(const StateError& error, double dt_s) {
  // Equal instants return before the division, so a correlation time of zero cannot produce 0 / 0.
  // Otherwise the correlation decays to 1 / e, about 0.37, after one correlation time.
  if (dt_s == 0.0) return 1.0;
  return std::exp(-std::fabs(dt_s) / error.correlationTime_s);
}

}  // namespace tuka_tool

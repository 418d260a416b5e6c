#include "orbits/state_error.h"

#include <cmath>

namespace tuka_tool {
namespace {

using Matrix6 = std::array<double, 36>;

// The 6x6 block-diagonal rotation diag(R, R) of a 3x3 rotation R.
Matrix6 BlockRotation(const std::array<double, 9>& r) {
  Matrix6 out{};
  for (int block = 0; block < 2; ++block) {
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) out[(3 * block + i) * 6 + 3 * block + j] = r[i * 3 + j];
    }
  }
  return out;
}

// A C B^T.
Matrix6 Sandwich(const Matrix6& a, const Matrix6& c, const Matrix6& b) {
  Matrix6 ac{};
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 6; ++j) {
      double sum = 0.0;
      for (int k = 0; k < 6; ++k) sum += a[i * 6 + k] * c[k * 6 + j];
      ac[i * 6 + j] = sum;
    }
  }
  Matrix6 out{};
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 6; ++j) {
      double sum = 0.0;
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

std::array<double, 36> CrossCovariance(const StateError& a, const StateError& b, double dt_s) {
  if (a.source.empty() || a.source != b.source) return {};
  const double rho = std::exp(-std::fabs(dt_s) / a.correlationTime_s);
  Matrix6 shared = a.covariance;
  for (double& v : shared) v *= rho;
  return Sandwich(BlockRotation(a.frameToEarthFixed), shared, BlockRotation(b.frameToEarthFixed));
}

bool IsZero(const StateError& error) {
  for (double v : error.covariance) {
    if (v != 0.0) return false;
  }
  return true;
}

}  // namespace tuka_tool

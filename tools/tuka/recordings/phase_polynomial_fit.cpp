/*
 * Fits a phase polynomial to complex terms by four Newton steps from the phase of their sum, then
 * derives the coefficients' spread from the residuals. Each step turns the terms back by the
 * current phase, adds up gradient and curvature in parallel chunks, and applies the inverse
 * curvature matrix to the gradient. That inverse and the residual sums of the last step also give
 * the variances, so they outlive the loop.
 */
#include "recordings/phase_polynomial_fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "recordings/parallel_blocks.h"

namespace tuka_tool {

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Inverse of the leading n x n block of a symmetric positive matrix (Gauss-
// Jordan); false when singular.
bool Invert(const Matrix& a, int n, Matrix& inverse) {
  Matrix m = a;
  inverse = Matrix{};
  for (int i = 0; i < n; ++i) inverse[i][i] = 1.0;
  for (int c = 0; c < n; ++c) {
    // The largest entry left in the column becomes the pivot, which limits rounding error.
    int pivot = c;
    for (int r = c + 1; r < n; ++r)
      if (std::abs(m[r][c]) > std::abs(m[pivot][c])) pivot = r;
    // Written as a negated comparison so that a NaN pivot also counts as singular.
    if (!(std::abs(m[pivot][c]) > 0)) return false;
    std::swap(m[c], m[pivot]);
    std::swap(inverse[c], inverse[pivot]);
    const double d = m[c][c];
    for (int k = 0; k < n; ++k) {
      m[c][k] /= d;
      inverse[c][k] /= d;
    }
    for (int r = 0; r < n; ++r) {
      if (r == c) continue;
      const double f = m[r][c];
      for (int k = 0; k < n; ++k) {
        m[r][k] -= f * m[c][k];
        inverse[r][k] -= f * inverse[c][k];
      }
    }
  }
  return true;
}

}  // namespace

PhasePolynomialFit FitPhasePolynomial(const std::vector<std::complex<double>>& values,
                                      const std::vector<double>& x, int degree, Workers threads) {
  const int n = degree + 1;
  const std::size_t count = values.size();
  std::array<double, 3> theta{};
  PhasePolynomialFit fit;
  fit.sigma1 = fit.sigma2 = std::numeric_limits<double>::infinity();
  std::complex<double> total;
  for (const std::complex<double>& v : values) total += v;
  // With the higher coefficients at zero, the phase of the plain sum is the best constant to start
  // from.
  theta[0] = std::arg(total);
  Matrix h{}, spread{}, inverse{};
  std::array<double, 3> fourth{};  // sum z_k^4 Im^2: the noise of H's diagonal
  struct Sums {
    Matrix h{}, spread{};
    std::array<double, 3> fourth{}, g{};
  };
  // The chunks depend on count alone, which keeps the order of additions, and so the rounding, the
  // same for any thread count: 100000 terms give 6 chunks, fewer than 32768 give 1.
  const std::size_t chunks = std::max<std::size_t>(1, std::min<std::size_t>(64, count >> 14));
  for (int iteration = 0; iteration < 4; ++iteration) {
    std::vector<Sums> parts(chunks);
    ForEachBlock(chunks, threads, [&](std::size_t first, std::size_t last) {
      for (std::size_t chunk = first; chunk < last; ++chunk) {
        Sums& p = parts[chunk];
        for (std::size_t i = count * chunk / chunks; i < count * (chunk + 1) / chunks; ++i) {
          const std::array<double, 3> z{1.0, x[i], x[i] * x[i]};
          const double phase = theta[0] + theta[1] * z[1] + theta[2] * z[2];
          const std::complex<double> r = values[i] * std::polar(1.0, -phase);
          const double im2 = r.imag() * r.imag();
          for (int a = 0; a < n; ++a) {
            // The real part of the sum of r is what the steps maximise: its derivative in theta[a]
            // sums z[a] times Im r, and its negated second derivative sums z[a] z[b] times Re r.
            p.g[a] += z[a] * r.imag();
            p.fourth[a] += z[a] * z[a] * z[a] * z[a] * im2;
            for (int b = 0; b < n; ++b) {
              p.h[a][b] += z[a] * z[b] * r.real();
              p.spread[a][b] += z[a] * z[b] * im2;
            }
          }
        }
      }
    });
    h = Matrix{};
    spread = Matrix{};
    fourth = {};
    std::array<double, 3> g{};
    for (const Sums& p : parts)
      for (int a = 0; a < n; ++a) {
        g[a] += p.g[a];
        fourth[a] += p.fourth[a];
        for (int b = 0; b < n; ++b) {
          h[a][b] += p.h[a][b];
          spread[a][b] += p.spread[a][b];
        }
      }
    // Empty input, or terms all at x = 0, leaves h singular; the coefficients are then returned as
    // zero with infinite sigmas.
    if (!Invert(h, n, inverse)) return fit;
    for (int a = 0; a < n; ++a)
      for (int b = 0; b < n; ++b) theta[a] += inverse[a][b] * g[b];
  }
  std::array<double, 3> variance{};
  for (int a = 0; a < n; ++a) {
    for (int b = 0; b < n; ++b)
      for (int c = 0; c < n; ++c) variance[a] += inverse[a][b] * spread[b][c] * inverse[c][a];
    const double relative = h[a][a] > 0 ? fourth[a] / (h[a][a] * h[a][a]) : 0.0;
    variance[a] *= 1 + 3 * relative;
  }
  // A diagonal entry that is not positive is not the curvature of a maximum, so the sigmas stay
  // infinite.
  const bool curved = h[1][1] > 0 && (degree < 2 || h[2][2] > 0);
  if (!curved) return fit;
  fit.theta1 = theta[1];
  fit.sigma1 = std::sqrt(variance[1]);
  if (degree == 2) {
    fit.theta2 = theta[2];
    fit.sigma2 = std::sqrt(variance[2]);
  }
  return fit;
}

}  // namespace tuka_tool

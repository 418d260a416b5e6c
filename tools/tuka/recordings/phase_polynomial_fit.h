// The phase of a correlation's terms fitted by a polynomial, with the
// spread of the fit's own residuals as its accuracy. The terms are the
// products of two signals at a peak (in time blocks, or in frequency bins):
// their mean phase is the signal's, and what is left across them after the
// fit is noise. The sandwich covariance H^-1 (sum z z' Im^2) H^-1 of the
// Gauss-Newton step is then the error of the estimate actually made, in the
// band and with the noise actually kept, whatever the signal (a tone, a
// narrow band among noise, a drifting frequency all show in the residuals).
#pragma once

#include <complex>
#include <vector>

#include "recordings/parallel_blocks.h"

namespace tuka_tool {

struct PhasePolynomialFit {
  // The phase theta_0 + theta_1 x + theta_2 x^2 (radians) that maximises
  // |sum values[i] exp(-j (theta_1 x_i + theta_2 x_i^2))|; theta_2 is 0 for
  // degree 1.
  double theta1 = 0.0, theta2 = 0.0;
  // Their standard deviations from the residuals, grown by the second-order
  // term of a ratio of noisy sums (1 + 3 var(H)/H^2 on the variance), which
  // matters near the threshold SNR. Infinite when the terms cannot place
  // the coefficient (their weight does not spread along x).
  double sigma1 = 0.0, sigma2 = 0.0;
};

// x should be centred on the values' weight (the fit holds theta_0 free, so
// an offset only couples the coefficients). degree is 1 or 2. On up to
// `threads` threads (0: all cores), in fixed chunks added in order: the same
// fit for any thread count.
PhasePolynomialFit FitPhasePolynomial(const std::vector<std::complex<double>>& values,
                                      const std::vector<double>& x, int degree,
                                      Workers threads = 1);

}  // namespace tuka_tool

#include "recordings/caf_bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tuka_tool {

CafBounds SteinBounds(double correlation, double bandwidth_time, double rms_bandwidth_rad_s,
                      double rms_radian_duration_s) {
  CafBounds bounds;
  const double n = bandwidth_time;
  // The sample correlation's |rho|^2 exceeds the true one by about
  // (1 - rho^2)^2 / n: 1/n for noise alone, nothing for a clean signal.
  const double measured = correlation * correlation;
  const double rho2 = std::min(measured - (1 - measured) * (1 - measured) / n, 1.0 - 1e-15);
  const double infinity = std::numeric_limits<double>::infinity();
  if (!(rho2 > 0) || !(rms_bandwidth_rad_s > 0) || !(rms_radian_duration_s > 0)) {
    bounds.sigma_delay_s = infinity;
    bounds.sigma_doppler_hz = infinity;
    return bounds;
  }
  bounds.effective_snr = 2 * rho2 / (1 - rho2);
  const double bt_gamma = n * bounds.effective_snr;
  bounds.output_snr = bt_gamma / 2;
  bounds.sigma_delay_s = 1 / (rms_bandwidth_rad_s * std::sqrt(bt_gamma));
  bounds.sigma_doppler_hz = 1 / (rms_radian_duration_s * std::sqrt(bt_gamma));
  return bounds;
}

}  // namespace tuka_tool

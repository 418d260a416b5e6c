// How accurately a cross-ambiguity peak places the delay and the Doppler:
// Stein's Cramer-Rao bounds for two noisy channels (Stein, "Algorithms for
// ambiguity function processing", IEEE Trans. ASSP 29(3), 1981),
//   sigma_tau = 1 / (beta sqrt(B T gamma)),  sigma_f = 1 / (T_e sqrt(B T gamma)),
//   1/gamma = (1/gamma_1 + 1/gamma_2 + 1/(gamma_1 gamma_2)) / 2,
// with beta the rms radian bandwidth of the signal, T_e the rms radian
// duration and B T the number of complex samples integrated.
#pragma once

#include <cstddef>

namespace tuka_tool {

struct CafBounds {
  double effective_snr = 0.0;  // gamma, per sample (linear)
  double output_snr = 0.0;     // B T gamma / 2: the peak's power over a noise cell's
  double sigma_delay_s = 0.0;
  double sigma_doppler_hz = 0.0;
};

// The bounds at the SNR that the peak's normalised correlation rho shows.
// For channels of SNRs gamma_1, gamma_2, rho^2 = gamma_1 gamma_2 /
// ((1 + gamma_1)(1 + gamma_2)), which makes gamma = 2 rho^2 / (1 - rho^2)
// exactly; rho^2 is first cleared of the (1 - rho^2)^2 / (B T) that noise
// adds to it (1/(B T) for noise alone).
// A rho at or below noise level gives gamma 0 and infinite sigmas.
CafBounds SteinBounds(double correlation, double bandwidth_time, double rms_bandwidth_rad_s,
                      double rms_radian_duration_s);

}  // namespace tuka_tool

/*
 * Makes seeded signal pairs of known delay and Doppler, measures each one and condenses the
 * outcomes into one point of the study. Errors and reported sigmas are averaged only over trials
 * that returned a measurement, including those flagged as below the threshold; a trial that throws
 * InputError is counted as having no peak. The theoretical bound comes from the first trial alone
 * and stays zero if that trial fails.
 */
#include "accuracy_study.h"

#include <cmath>

#include "io/input_error.h"
#include "recordings/caf_bounds.h"
#include "recordings/difference_measurement.h"
#include "synthetic_pair.h"

namespace tuka_tool {

StudyPoint RunStudyPoint(double snr_db, std::size_t trials, std::uint64_t seed) {
  StudyPoint p;
  p.snr_db = snr_db;
  p.trials = trials;
  double delay2 = 0, doppler2 = 0, output = 0, sigma_d = 0, sigma_f = 0;
  std::size_t measured = 0;
  for (std::size_t t = 0; t < trials; ++t) {
    PairSetup s;
    s.samples = 1 << 14;
    s.cn0_db_hz = snr_db + 60;  // 1 MS/s
    // The cycles of 7 delays and 11 Dopplers have no common factor, so a pairing repeats only
    // after 77 trials. Delays run from 17.3 to 19.52 us and Dopplers from -35 to -4 Hz.
    s.delay_s = (17.3 + 0.37 * static_cast<double>(t % 7)) * 1e-6;
    s.doppler_hz = -35.0 + 3.1 * static_cast<double>(t % 11);
    s.seed = seed * 1000003 + t;
    const SignalPair pair = MakeSignalPair(s);
    try {
      const DifferenceRequest request{"first", "second", 100e-6, 200.0, 1};
      const DifferenceMeasurement m = MeasureDifference(pair.first, pair.second, request);
      delay2 += std::pow(m.tdoa_s - s.delay_s, 2);
      // The measured fdoa has the opposite sign to the Doppler set, so their sum is the error.
      doppler2 += std::pow(m.fdoa_hz + s.doppler_hz, 2);
      output += m.output_snr_db;
      sigma_d += m.bounds.sigma_delay_s;
      sigma_f += m.bounds.sigma_doppler_hz;
      p.threshold_output_snr_db = m.threshold_output_snr_db;
      p.below_threshold += m.below_threshold;
      ++measured;
      if (t == 0) {
        // The bound at the true SNR in the band kept, with this signal's
        // bandwidth.
        const double g = std::pow(10.0, snr_db / 10) * s.rate_hz / m.noise_bandwidth_hz;
        // The effective SNR of two channels with equal SNR g; for g = 1 it is 2 / (2 + 1) = 2/3.
        const double gamma = 2 / (2 / g + 1 / (g * g));
        const double bt = m.noise_bandwidth_hz * m.integration_s;
        const double rho = std::sqrt(gamma / (2 + gamma) + 1.0 / bt);
        const double beta = 2 * 3.14159265358979323846 * m.rms_bandwidth_hz;
        // The rms length of a uniform window of T seconds is T / sqrt(12); times 2 pi this is pi T
        // / sqrt(3).
        const double te = 3.14159265358979323846 * m.integration_s / std::sqrt(3.0);
        const CafBounds truth = SteinBounds(rho, bt, beta, te);
        p.bound_delay_s = truth.sigma_delay_s;
        p.bound_doppler_hz = truth.sigma_doppler_hz;
      }
    } catch (const InputError&) {
      ++p.no_peak;
    }
  }
  // With no trial measured the divisions are skipped and the fields keep their zeros, which the
  // plot leaves out.
  if (measured > 0) {
    p.rms_delay_error_s = std::sqrt(delay2 / measured);
    p.rms_doppler_error_hz = std::sqrt(doppler2 / measured);
    p.output_snr_db = output / measured;
    p.mean_sigma_delay_s = sigma_d / measured;
    p.mean_sigma_doppler_hz = sigma_f / measured;
  }
  return p;
}

}  // namespace tuka_tool

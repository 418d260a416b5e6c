// The accuracy study as a table (and, with a file name, an SVG plot):
//   tuka_accuracy_study [PLOT.svg]
#include <cmath>
#include <cstdio>
#include <vector>

#include "accuracy_study.h"
#include "accuracy_study_plot.h"
#include "recordings/parallel_blocks.h"

int main(int argc, char** argv) {
  std::vector<double> snrs;
  // This gives 19 values, from -34 to 20 in steps of 3; the extra 0.01 keeps the last one in
  // whatever the rounding.
  for (double snr = -34; snr <= 20.01; snr += 3) snrs.push_back(snr);
  // The vector has its full size before the blocks start, and each index writes only its own
  // element, so the order in which blocks finish does not matter.
  std::vector<tuka_tool::StudyPoint> points(snrs.size());
  tuka_tool::ForEachBlock(snrs.size(), 6, [&](std::size_t begin, std::size_t end) {
    // Every SNR uses the same seed and trial count, so all points go through the same series of
    // delays and Dopplers.
    for (std::size_t i = begin; i < end; ++i) points[i] = tuka_tool::RunStudyPoint(snrs[i], 200, 7);
  });
  std::printf("%7s %7s %7s %11s %11s %6s %11s %11s %6s %11s %7s %6s\n", "snr dB", "out dB",
              "thr dB", "rms tau s", "bound tau", "ratio", "rms nu Hz", "bound nu", "ratio",
              "said tau", "nopeak", "below");
  for (const tuka_tool::StudyPoint& p : points)
    std::printf("%7.1f %7.1f %7.1f %11.4g %11.4g %6.2f %11.4g %11.4g %6.2f %11.4g %7zu %6zu\n",
                p.snr_db, p.output_snr_db, p.threshold_output_snr_db, p.rms_delay_error_s,
                p.bound_delay_s, p.rms_delay_error_s / p.bound_delay_s, p.rms_doppler_error_hz,
                p.bound_doppler_hz, p.rms_doppler_error_hz / p.bound_doppler_hz,
                p.mean_sigma_delay_s, p.no_peak, p.below_threshold);
  // A plot that cannot be written makes the exit status 1, though the table has been printed by
  // then.
  if (argc > 1) return tuka_tool::WriteStudyPlot(argv[1], points) ? 0 : 1;
  return 0;
}

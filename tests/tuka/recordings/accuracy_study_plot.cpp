/*
 * Draws the study's points as an SVG picture with two panels, one for delay and one for Doppler,
 * each showing the measured rms error and its bound on a logarithmic scale. WriteStudyPlot finds
 * where the threshold falls on the SNR axis, has DrawPanel append both panels to one text, and
 * writes that text to the file at the end. The points must be in rising order of SNR, since the
 * first and last set the axis. Values of zero mean that nothing was measured and are not drawn.
 */
#include "accuracy_study_plot.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace tuka_tool {

namespace {

// The pointers to members choose which error and bound a panel shows, so one function can draw
// both quantities.
struct Panel {
  const char* title;
  double StudyPoint::*rms;
  double StudyPoint::*bound;
  double y0;  // top of the panel, px
};

void DrawPanel(std::ostringstream& svg, const Panel& panel, const std::vector<StudyPoint>& points,
               double threshold_snr_db) {
  const double x0 = 80, width = 560, height = 220, y0 = panel.y0;
  double lo = 1e300, hi = 0;
  for (const StudyPoint& p : points)
    for (double v : {p.*panel.rms, p.*panel.bound})
      if (v > 0) lo = std::min(lo, v), hi = std::max(hi, v);
  // The scale is widened to whole decades: values from 3e-8 to 2e-6 give an axis from 1e-8 to
  // 1e-5.
  const double d0 = std::floor(std::log10(lo)), d1 = std::ceil(std::log10(hi));
  const double s0 = points.front().snr_db, s1 = points.back().snr_db;
  auto x = [&](double snr) { return x0 + width * (snr - s0) / (s1 - s0); };
  // SVG's y grows downwards, so the largest decade is at the top. On an axis from 1e-8 to 1e-5, a
  // value of 1e-6 lies a third of the way down.
  auto y = [&](double v) { return y0 + height * (d1 - std::log10(v)) / (d1 - d0); };
  svg << "<text x='" << x0 << "' y='" << y0 - 8 << "' font-size='14'>" << panel.title
      << "</text>\n";
  svg << "<rect x='" << x0 << "' y='" << y0 << "' width='" << width << "' height='" << height
      << "' fill='none' stroke='#444'/>\n";
  for (double d = d0; d <= d1; ++d)
    svg << "<line x1='" << x0 << "' x2='" << x0 + width << "' y1='" << y(std::pow(10, d))
        << "' y2='" << y(std::pow(10, d)) << "' stroke='#ddd'/><text x='" << x0 - 6 << "' y='"
        << y(std::pow(10, d)) + 4 << "' font-size='11' text-anchor='end'>1e" << d << "</text>\n";
  // Labels fall on multiples of ten inside the span: a start of -34 rounds up to -30.
  for (double snr = std::ceil(s0 / 10) * 10; snr <= s1; snr += 10)
    svg << "<text x='" << x(snr) << "' y='" << y0 + height + 16
        << "' font-size='11' text-anchor='middle'>" << snr << "</text>\n";
  // Where no trial found a peak: no number at all.
  double no_peak_until = s0;
  // The last point at which every trial failed sets the edge, and the shading covers everything to
  // its left.
  for (const StudyPoint& p : points)
    if (p.no_peak == p.trials) no_peak_until = p.snr_db;
  if (no_peak_until > s0)
    svg << "<rect x='" << x0 << "' y='" << y0 << "' width='" << x(no_peak_until) - x0
        << "' height='" << height << "' fill='#eee'/><text x='" << (x0 + x(no_peak_until)) / 2
        << "' y='" << y0 + height / 2 << "' font-size='10' text-anchor='middle'>no peak: no "
        << "measurement</text>\n";
  svg << "<line x1='" << x(threshold_snr_db) << "' x2='" << x(threshold_snr_db) << "' y1='" << y0
      << "' y2='" << y0 + height << "' stroke='#c33' stroke-dasharray='5,4'/>\n";
  for (int series = 0; series < 2; ++series) {
    svg << "<polyline fill='none' stroke='" << (series ? "#222" : "#1f6fd0") << "' stroke-width='2'"
        << (series ? " stroke-dasharray='6,3'" : "") << " points='";
    for (const StudyPoint& p : points) {
      const double v = series ? p.*panel.bound : p.*panel.rms;
      // Zero has no logarithm. A skipped point leaves no gap, as the polyline joins its
      // neighbours.
      if (v > 0) svg << x(p.snr_db) << "," << y(v) << " ";
    }
    svg << "'/>\n";
  }
}

}  // namespace

bool WriteStudyPlot(const std::string& path, const std::vector<StudyPoint>& points) {
  // With a single point the SNR axis would have no length and its scale would divide by zero.
  if (points.size() < 2) return false;
  // The threshold in input SNR: where the mean output SNR crosses it.
  double threshold_snr_db = points.front().snr_db;
  // The last point below the threshold decides, and 1.5 dB is half the table's 3 dB step: if that
  // point is -10, the line is drawn at -8.5. If no point is below, the line stays at the left
  // edge.
  for (const StudyPoint& p : points)
    if (p.output_snr_db < p.threshold_output_snr_db) threshold_snr_db = p.snr_db + 1.5;
  std::ostringstream svg;
  svg << "<svg xmlns='http://www.w3.org/2000/svg' width='700' height='640' "
         "font-family='sans-serif'>\n"
      << "<rect width='700' height='640' fill='white'/>\n";
  // Each panel is 220 px high, so this one ends at 260 and leaves room for its SNR labels and the
  // title of the next, which starts at 330.
  DrawPanel(svg,
            {"rms tdoa error (s), blue; bound (dashed)", &StudyPoint::rms_delay_error_s,
             &StudyPoint::bound_delay_s, 40},
            points, threshold_snr_db);
  DrawPanel(svg,
            {"rms fdoa error (Hz), blue; bound (dashed)", &StudyPoint::rms_doppler_error_hz,
             &StudyPoint::bound_doppler_hz, 330},
            points, threshold_snr_db);
  svg << "<text x='360' y='600' font-size='12' text-anchor='middle'>SNR per channel and sample "
         "(dB); 2^14 samples, QPSK 500 kBd at 1 MS/s; red: threshold</text>\n</svg>\n";
  std::ofstream out(path);
  out << svg.str();
  // Flushing first brings out write errors still held back by the buffer; a file that failed to
  // open also gives false here.
  return static_cast<bool>(out.flush());
}

}  // namespace tuka_tool

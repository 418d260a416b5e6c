#include "recordings/ambiguity_svg.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "io/format_text.h"
#include "io/xml_text.h"
#include "recordings/axis_ticks.h"

namespace tuka_tool {

namespace {

constexpr double kFloorDb = -30.0;  // the colour scale's bottom, below the peak

// Dark blue through green to yellow as the level rises from the floor to 0 dB.
std::string Colour(double db) {
  const double t = std::clamp(1.0 - db / kFloorDb, 0.0, 1.0);
  const int r = static_cast<int>(255 * std::clamp(2 * t - 1, 0.0, 1.0));
  const int g = static_cast<int>(40 + 200 * t);
  const int b = static_cast<int>(120 * (1 - t) + 40);
  return Format("#%02x%02x%02x", r, g, b);
}

double Db(double power, double peak) { return 10 * std::log10(std::max(power, 1e-300) / peak); }

struct Box {
  double x, y, w, h;
};

// Round ticks along the bottom of `box` for values a0 (left) to a1 (right),
// and, when `left` is given, along its left side for values at the top
// (l0) to the bottom (l1). Labels carry class 'tick' and the axis's name.
void DrawTicks(std::ostringstream& svg, const Box& box, const char* name, double a0, double a1) {
  for (const AxisTick& t : AxisTicks(a0, a1, 5)) {
    const double x = box.x + box.w * (t.value - a0) / (a1 - a0);
    svg << Format("<line x1='%.1f' x2='%.1f' y1='%.1f' y2='%.1f' stroke='#444'/>\n", x, x,
                  box.y + box.h, box.y + box.h + 4);
    svg << Format(
        "<text class='tick' data-axis='%s' x='%.1f' y='%.1f' font-size='10' "
        "text-anchor='middle'>%s</text>\n",
        name, x, box.y + box.h + 14, t.label.c_str());
  }
}

void DrawSideTicks(std::ostringstream& svg, const Box& box, const char* name, double top,
                   double bottom) {
  for (const AxisTick& t : AxisTicks(top, bottom, 5)) {
    const double y = box.y + box.h * (top - t.value) / (top - bottom);
    svg << Format("<line x1='%.1f' x2='%.1f' y1='%.1f' y2='%.1f' stroke='#444'/>\n", box.x - 4,
                  box.x, y, y);
    svg << Format(
        "<text class='tick' data-axis='%s' x='%.1f' y='%.1f' font-size='10' "
        "text-anchor='end'>%s</text>\n",
        name, box.x - 6, y + 3.5, t.label.c_str());
  }
}

// Why a difference is not resolved, in lines that fit `box`, in place of
// its marker: a marker there would place a value the measurement disowns.
void DrawUnresolved(std::ostringstream& svg, const Box& box, const std::string& why) {
  const std::size_t width = static_cast<std::size_t>(box.w / 5.6);  // characters at 10 px
  std::vector<std::string> lines{"unresolved:"};
  std::istringstream words(why);
  for (std::string word; words >> word;) {
    if (lines.back().size() + 1 + word.size() > width) lines.emplace_back();
    lines.back() += (lines.back().empty() ? "" : " ") + word;
  }
  svg << Format("<text class='unresolved' x='%.1f' y='%.1f' font-size='10' fill='#c33'>\n",
                box.x + 6, box.y + 16);
  for (std::size_t i = 0; i < lines.size(); ++i)
    svg << Format("<tspan x='%.1f' dy='%s'>%s</tspan>\n", box.x + 6, i ? "13" : "0",
                  XmlEscaped(lines[i]).c_str());
  svg << "</text>\n";
}

// A cut in dB below the peak against its axis values, with the measured
// value's marker, or the reason there is none (`unresolved`).
void DrawCut(std::ostringstream& svg, const Box& box, const std::vector<double>& axis,
             const std::vector<double>& db, const std::string& label, double marker,
             const std::string& unresolved, const char* axis_name) {
  svg << Format("<rect x='%.1f' y='%.1f' width='%.1f' height='%.1f' fill='none' stroke='#444'/>\n",
                box.x, box.y, box.w, box.h);
  const double a0 = axis.front(), a1 = axis.back();
  auto x = [&](double v) { return box.x + box.w * (v - a0) / (a1 - a0); };
  auto y = [&](double d) { return box.y + box.h * std::clamp(d / kFloorDb, 0.0, 1.0); };
  svg << "<polyline fill='none' stroke='#1f6fd0' stroke-width='1.5' points='";
  for (std::size_t i = 0; i < axis.size(); ++i) svg << Format("%.1f,%.1f ", x(axis[i]), y(db[i]));
  svg << "'/>\n";
  if (unresolved.empty())
    svg << Format(
        "<line x1='%.1f' x2='%.1f' y1='%.1f' y2='%.1f' stroke='#c33' stroke-dasharray='3,3'/>\n",
        x(marker), x(marker), box.y, box.y + box.h);
  svg << Format("<text x='%.1f' y='%.1f' font-size='11' text-anchor='middle'>%s</text>\n",
                box.x + box.w / 2, box.y + box.h + 30, XmlEscaped(label).c_str());
  DrawTicks(svg, box, axis_name, a0, a1);
  svg << Format("<text x='%.1f' y='%.1f' font-size='10' text-anchor='end'>0 dB</text>\n", box.x - 4,
                box.y + 8);
  svg << Format("<text x='%.1f' y='%.1f' font-size='10' text-anchor='end'>%.0f dB</text>\n",
                box.x - 4, box.y + box.h, kFloorDb);
}

// The surface in tdoa x fdoa, with a cross on the refined peak.
void DrawSurface(std::ostringstream& svg, const DifferenceMeasurement& m) {
  const CafSurfaceSummary& s = m.surface;
  const double rate = m.sample_rate_hz;
  const double peak = s.peak_power > 0 ? s.peak_power : 1.0;
  auto tdoa_us = [&](double lag) { return (lag / rate + m.time_offset_s) * 1e6; };
  // The surface around the peak.
  const std::size_t cols = s.patch_doppler_hz.size();
  const std::size_t rows = cols ? s.patch.size() / cols : 0;
  const Box map{80, 50, 440, 300};
  if (rows > 0 && cols > 0) {
    const double cw = map.w / rows, ch = map.h / cols;
    for (std::size_t q = 0; q < rows; ++q)
      for (std::size_t b = 0; b < cols; ++b)
        svg << Format("<rect x='%.2f' y='%.2f' width='%.2f' height='%.2f' fill='%s'/>\n",
                      map.x + q * cw, map.y + (cols - 1 - b) * ch, cw + 0.3, ch + 0.3,
                      Colour(Db(s.patch[q * cols + b], peak)).c_str());
    const double t0 = tdoa_us(static_cast<double>(s.patch_first_lag));
    // Lags run negative as often as positive: no unsigned arithmetic here.
    const double t1 =
        tdoa_us(static_cast<double>(s.patch_first_lag + static_cast<std::ptrdiff_t>(rows) - 1));
    // fdoa = centre - nu: the top of the picture is the lowest nu.
    const double f_top = m.fdoa_center_hz - s.patch_doppler_hz.front(),
                 f_bottom = m.fdoa_center_hz - s.patch_doppler_hz.back();
    const double px = map.x + map.w * (m.tdoa_s * 1e6 - t0) / (t1 - t0);
    const double py = map.y + map.h * (f_top - m.fdoa_hz) / (f_top - f_bottom);
    const bool tdoa = m.tdoa_unresolved.empty(), fdoa = m.fdoa_unresolved.empty();
    if (tdoa && fdoa)
      svg << Format(
          "<path d='M %.1f %.1f h 16 M %.1f %.1f v 16' stroke='#c33' stroke-width='2' "
          "transform='translate(-8,-8)'/>\n",
          px, py, px + 8, py - 8);
    else if (tdoa)  // only the resolved value is marked, as a line across the other axis
      svg << Format("<path d='M %.1f %.1f v %.1f' stroke='#c33' stroke-dasharray='3,3'/>\n", px,
                    map.y, map.h);
    else if (fdoa)
      svg << Format("<path d='M %.1f %.1f h %.1f' stroke='#c33' stroke-dasharray='3,3'/>\n", map.x,
                    py, map.w);
    svg << Format(
        "<rect x='%.1f' y='%.1f' width='%.1f' height='%.1f' fill='none' stroke='#444'/>\n", map.x,
        map.y, map.w, map.h);
    DrawTicks(svg, map, "surface-tdoa", t0, t1);
    svg << Format("<text x='%.1f' y='%.1f' font-size='11' text-anchor='middle'>tdoa (us)</text>\n",
                  map.x + map.w / 2, map.y + map.h + 30);
    DrawSideTicks(svg, map, "surface-fdoa", f_top, f_bottom);
    svg << Format(
        "<text x='20' y='%.1f' font-size='11' transform='rotate(-90 20 %.1f)' "
        "text-anchor='middle'>fdoa (Hz)</text>\n",
        map.y + map.h / 2, map.y + map.h / 2);
  }
  // The colour scale.
  for (int i = 0; i <= 30; ++i)
    svg << Format("<rect x='545' y='%.1f' width='16' height='10.5' fill='%s'/>\n", 50 + i * 10.0,
                  Colour(-i).c_str());
  svg << "<text x='566' y='58' font-size='10'>0 dB</text><text x='566' y='358' font-size='10'>-30 "
         "dB</text>\n";
}

void DrawFigures(std::ostringstream& svg, const DifferenceMeasurement& m) {
  // The figures.
  // An unresolved difference is no figure: its reason stands in its place.
  if (m.tdoa_unresolved.empty()) {
    svg << Format("<text x='600' y='80' font-size='12'>tdoa %.9f s</text>\n", m.tdoa_s);
    svg << Format("<text x='600' y='98' font-size='12'>  sigma %.3g s</text>\n",
                  m.bounds.sigma_delay_s);
  } else {
    svg << "<text x='600' y='80' font-size='12' fill='#c33'>tdoa none</text>\n";
    svg << "<text x='600' y='98' font-size='10'>  unresolved: see the delay cut</text>\n";
  }
  if (m.fdoa_unresolved.empty()) {
    svg << Format("<text x='600' y='120' font-size='12'>fdoa %.4f Hz</text>\n", m.fdoa_hz);
    svg << Format("<text x='600' y='138' font-size='12'>  sigma %.3g Hz</text>\n",
                  m.bounds.sigma_doppler_hz);
  } else {
    svg << "<text x='600' y='120' font-size='12' fill='#c33'>fdoa none</text>\n";
    svg << "<text x='600' y='138' font-size='10'>  unresolved: see the Doppler cut</text>\n";
  }
  svg << Format("<text x='600' y='160' font-size='12'>SNR %.1f dB</text>\n", m.snr_db);
  svg << Format("<text x='600' y='178' font-size='12'>output SNR %.1f dB</text>\n",
                m.output_snr_db);
  svg << Format("<text x='600' y='196' font-size='12'>peak/next %.1f dB</text>\n", m.peak_ratio_db);
  svg << Format("<text x='600' y='214' font-size='12' fill='%s'>%s</text>\n",
                m.below_threshold ? "#c33" : "#262",
                m.below_threshold ? "below threshold: outliers" : "above threshold");
}

// The delay cut (max over Doppler) and the Doppler cut at the peak's delay.
void DrawCuts(std::ostringstream& svg, const DifferenceMeasurement& m) {
  const CafSurfaceSummary& s = m.surface;
  const double rate = m.sample_rate_hz;
  const double peak = s.peak_power > 0 ? s.peak_power : 1.0;
  auto tdoa_us = [&](double lag) { return (lag / rate + m.time_offset_s) * 1e6; };
  // The two cuts through the peak.
  std::vector<double> lag_axis, lag_db, dop_axis, dop_db;
  const std::ptrdiff_t peak_q = s.peak_lag - m.lag_min;
  const std::ptrdiff_t reach = 200;
  for (std::ptrdiff_t q = std::max<std::ptrdiff_t>(0, peak_q - reach);
       q < std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(s.lag_profile.size()),
                                    peak_q + reach + 1);
       ++q) {
    lag_axis.push_back(tdoa_us(static_cast<double>(m.lag_min + q)));
    lag_db.push_back(Db(s.lag_profile[static_cast<std::size_t>(q)], peak));
  }
  for (std::size_t b = s.doppler_hz.size(); b-- > 0;) {
    dop_axis.push_back(-s.doppler_hz[b]);
    dop_db.push_back(Db(s.doppler_profile[b], peak));
  }
  const Box lag_box{80, 420, 300, 170}, dop_box{440, 420, 300, 170};
  if (lag_axis.size() > 1)
    DrawCut(svg, lag_box, lag_axis, lag_db, "delay cut: tdoa (us), max over Doppler",
            m.tdoa_s * 1e6, m.tdoa_unresolved, "cut-tdoa");
  if (dop_axis.size() > 1)
    DrawCut(svg, dop_box, dop_axis, dop_db, "Doppler cut at the peak's delay: fdoa (Hz)", m.fdoa_hz,
            m.fdoa_unresolved, "cut-fdoa");
  // The reason stands even where no cut could be drawn.
  if (!m.tdoa_unresolved.empty()) DrawUnresolved(svg, lag_box, m.tdoa_unresolved);
  if (!m.fdoa_unresolved.empty()) DrawUnresolved(svg, dop_box, m.fdoa_unresolved);
}

}  // namespace

std::string AmbiguitySurfaceSvg(const DifferenceMeasurement& m, const std::string& title) {
  std::ostringstream svg;
  svg << "<svg xmlns='http://www.w3.org/2000/svg' width='780' height='660' "
         "font-family='sans-serif'>\n<rect width='780' height='660' fill='white'/>\n";
  svg << Format("<text x='20' y='24' font-size='15'>Cross-ambiguity surface: %s</text>\n",
                XmlEscaped(title).c_str());
  DrawSurface(svg, m);
  DrawFigures(svg, m);
  DrawCuts(svg, m);
  svg << "</svg>\n";
  return svg.str();
}

}  // namespace tuka_tool

// The cross-ambiguity picture: its axes say where the peak is, for delays
// and Dopplers of either sign, and every tick lies within what was searched.
#include "recordings/ambiguity_svg.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "recordings/axis_ticks.h"
#include "recordings/difference_measurement.h"
#include "synthetic_pair.h"

namespace tuka_tool {
namespace {

TEST(AxisTicks, RoundValuesWithinTheSpan) {
  const struct {
    double low, high;
    const char* labels;  // joined by spaces
  } cases[] = {
      {-42.3391, -42.3383, "-42.3390 -42.3388 -42.3386 -42.3384"},
      {-1.0, 1.0, "-1.0 -0.5 0.0 0.5 1.0"},
      {-0.00031, 0.00029, "-0.0002 0.0000 0.0002"},
      {6250.2, -6250.2, "-5000 0 5000"},
      {3.0e9, 3.0e9 + 25.0, "3000000000 3000000005 3000000010 3000000015 3000000020 3000000025"},
  };
  for (const auto& c : cases) {
    std::string joined;
    for (const AxisTick& t : AxisTicks(c.low, c.high, 5)) {
      joined += (joined.empty() ? "" : " ") + t.label;
      EXPECT_GE(t.value, std::min(c.low, c.high));
      EXPECT_LE(t.value, std::max(c.low, c.high));
    }
    EXPECT_EQ(joined, c.labels);
  }
  EXPECT_EQ(AxisTicks(2.5, 2.5, 5).size(), 1u);
}

// Every tick label of each axis, as numbers.
std::map<std::string, std::vector<double>> TickLabels(const std::string& svg) {
  std::map<std::string, std::vector<double>> ticks;
  const std::regex tick("class='tick' data-axis='([a-z-]+)'[^>]*>([^<]*)<");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), tick); it != std::sregex_iterator();
       ++it) {
    const std::string label = (*it)[2];
    EXPECT_FALSE(std::regex_match(label, std::regex("-0(\\.0*)?"))) << label;
    ticks[(*it)[1]].push_back(std::stod(label));
  }
  return ticks;
}

TEST(AmbiguitySurfaceSvg, TicksWithinTheSearchedSpanAndThePeakInside) {
  const struct {
    double delay_s, doppler_hz;
  } cases[] = {{-230e-6, -140.0}, {-3e-6, 0.4}, {310e-6, 95.0}};
  for (const auto& c : cases) {
    PairSetup setup;
    setup.samples = 1 << 15;
    setup.delay_s = c.delay_s;
    setup.doppler_hz = c.doppler_hz;
    const SignalPair pair = MakeSignalPair(setup);
    const DifferenceMeasurement m =
        MeasureDifference(pair.first, pair.second, {"a", "b", 400e-6, 200.0, 2});
    const std::string svg = AmbiguitySurfaceSvg(m, "a and b");
    const auto ticks = TickLabels(svg);
    for (const char* axis : {"surface-tdoa", "surface-fdoa", "cut-tdoa", "cut-fdoa"}) {
      ASSERT_TRUE(ticks.count(axis)) << axis;
      EXPECT_GE(ticks.at(axis).size(), 2u) << axis;
      const bool time = std::string(axis).find("tdoa") != std::string::npos;
      const double reach = time ? m.max_delay_s * 1e6 : m.max_doppler_hz;  // us or Hz
      for (double v : ticks.at(axis)) {
        EXPECT_LE(std::fabs(v), reach * (1 + 1e-9)) << axis << " " << v << " at " << c.delay_s;
      }
    }
    // The surface's tdoa ticks bracket the peak: it is drawn inside.
    const auto& t = ticks.at("surface-tdoa");
    EXPECT_LE(*std::min_element(t.begin(), t.end()) - 1.0, m.tdoa_s * 1e6) << c.delay_s;
    EXPECT_GE(*std::max_element(t.begin(), t.end()) + 1.0, m.tdoa_s * 1e6) << c.delay_s;
    std::smatch cross;
    ASSERT_TRUE(std::regex_search(svg, cross, std::regex("<path d='M ([0-9.-]+) ([0-9.-]+) h 16")));
    const double px = std::stod(cross[1]) + 8, py = std::stod(cross[2]);
    EXPECT_GT(px, 80.0);
    EXPECT_LT(px, 520.0);
    EXPECT_GT(py, 50.0);
    EXPECT_LT(py, 350.0);
  }
}

// An unresolved difference is drawn as none, with its reason in plain
// sight, never as a figure or a marker; the resolved one keeps its marker.
TEST(AmbiguitySurfaceSvg, UnresolvedDifferencesAreShownAsNone) {
  PairSetup setup;
  setup.samples = 1 << 14;
  const SignalPair pair = MakeSignalPair(setup);
  const DifferenceMeasurement measured =
      MeasureDifference(pair.first, pair.second, {"a", "b", 400e-6, 200.0, 2});
  ASSERT_TRUE(measured.tdoa_unresolved.empty() && measured.fdoa_unresolved.empty());
  const struct {
    bool tdoa_unresolved, fdoa_unresolved;
    const char* surface_marker;  // the red mark on the surface, by its path's first step
  } cases[] = {{true, false, " h "}, {false, true, " v "}, {true, true, nullptr}};
  for (const auto& c : cases) {
    DifferenceMeasurement m = measured;
    if (c.tdoa_unresolved) m.tdoa_unresolved = "a tone <no delay>";
    if (c.fdoa_unresolved) m.fdoa_unresolved = "a drift <no Doppler>";
    const std::string svg = AmbiguitySurfaceSvg(m, "a and b");
    SCOPED_TRACE(svg);
    // The figures.
    EXPECT_EQ(svg.find(">tdoa none<") != std::string::npos, c.tdoa_unresolved);
    EXPECT_EQ(svg.find(">fdoa none<") != std::string::npos, c.fdoa_unresolved);
    EXPECT_EQ(std::regex_search(svg, std::regex(">tdoa [-0-9]")), !c.tdoa_unresolved);
    EXPECT_EQ(std::regex_search(svg, std::regex(">fdoa [-0-9]")), !c.fdoa_unresolved);
    // The reasons, shown as text rather than a tooltip.
    EXPECT_EQ(svg.find(">unresolved: a tone &lt;no delay&gt;<") != std::string::npos,
              c.tdoa_unresolved);
    EXPECT_EQ(svg.find(">unresolved: a drift &lt;no Doppler&gt;<") != std::string::npos,
              c.fdoa_unresolved);
    EXPECT_EQ(svg.find("<title>"), std::string::npos);
    // The markers: none on the surface but the resolved value's line, and
    // the cut markers only on a resolved value's cut (delay cut left, x < 400).
    std::vector<std::string> surface;
    const std::regex mark("<path d='M [0-9.]+ [0-9.]+( [hv] )[0-9.]+[^>]*stroke='#c33'");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), mark); it != std::sregex_iterator();
         ++it)
      surface.push_back((*it)[1]);
    if (c.surface_marker) {
      EXPECT_EQ(surface, std::vector<std::string>{c.surface_marker});
    } else {
      EXPECT_TRUE(surface.empty());
    }
    std::vector<double> cut_x;
    const std::regex cut("<line x1='([0-9.]+)'[^>]*stroke='#c33' stroke-dasharray");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), cut); it != std::sregex_iterator();
         ++it)
      cut_x.push_back(std::stod((*it)[1]));
    EXPECT_EQ(cut_x.size(), (c.tdoa_unresolved ? 0u : 1u) + (c.fdoa_unresolved ? 0u : 1u));
    for (double x : cut_x) EXPECT_EQ(x < 400, !c.tdoa_unresolved) << x;
  }
}

}  // namespace
}  // namespace tuka_tool

#include "fix/windowed_lines.h"

#include <utility>

#include "fix/windowed_trace.h"

namespace tuka_tool {
namespace {

TracedLine Traced(Setup setup, int index, const SearchBox& box, tuka::PointList samples) {
  TracedLine line = DescribedLine(setup, index);
  line.box = box;
  line.samples = std::move(samples);
  return line;
}

}  // namespace

std::vector<TracedLine> TraceScenarioLinesInWindows(const Scenario& scenario,
                                                    const ScenarioWindows& windows) {
  std::vector<TracedLine> lines;
  if (scenario.setup == Setup::TwoSatellites) {
    const TwoSatelliteMeasurements& m = scenario.two;
    lines.push_back(
        Traced(scenario.setup, 0, windows.lineA, TraceTimeDifferenceIn(m, windows.lineA)));
    lines.push_back(
        Traced(scenario.setup, 1, windows.lineB, TraceFrequencyDifferenceIn(m, windows.lineB)));
  } else {
    const OneSatelliteMeasurements& m = scenario.one;
    lines.push_back(Traced(scenario.setup, 0, windows.lineA,
                           TraceSingleSatelliteIn(m.s0, m.s1, m.fdoa01, m.freq, windows.lineA)));
    lines.push_back(Traced(scenario.setup, 1, windows.lineB,
                           TraceSingleSatelliteIn(m.s0, m.s2, m.fdoa02, m.freq, windows.lineB)));
  }
  return lines;
}

std::vector<TracedLine> TraceScenarioLinesFor(const Scenario& scenario,
                                              const WindowChoice& choice) {
  if (choice.mode == WindowMode::Specified) return TraceScenarioLines(scenario);
  return TraceScenarioLinesInWindows(scenario, WindowsFor(scenario, choice));
}

}  // namespace tuka_tool

/*
 * Traces a scenario's two lines, each in a window of its own, and returns the one scanned in lineA
 * first. std::visit on the scenario's setup picks the TraceLinesIn overload for its measurements,
 * and Traced joins the samples to what DescribedLine says of the same index. The specified mode
 * bypasses this path and leaves both lines to TraceScenarioLines.
 */
#include "fix/windowed_lines.h"

#include <utility>

#include "fix/windowed_trace.h"

namespace tuka_tool {
namespace {

template <class Measurements>
TracedLine Traced(const Measurements& m, int index, const SearchBox& box, tuka::PointList samples) {
  // The index must name the measurement the samples were traced from, since nothing here checks
  // that they belong together.
  TracedLine line = DescribedLine(m, index);
  line.box = box;
  line.samples = std::move(samples);
  return line;
}

std::vector<TracedLine> TraceLinesIn(const TwoSatelliteMeasurements& m,
                                     const ScenarioWindows& windows) {
  std::vector<TracedLine> lines;
  lines.push_back(Traced(m, 0, windows.lineA, TraceTimeDifferenceIn(m, windows.lineA)));
  lines.push_back(Traced(m, 1, windows.lineB, TraceFrequencyDifferenceIn(m, windows.lineB)));
  return lines;
}

std::vector<TracedLine> TraceLinesIn(const OneSatelliteMeasurements& m,
                                     const ScenarioWindows& windows) {
  std::vector<TracedLine> lines;
  // Both lines are differenced against epoch s0, so its state enters each of them.
  lines.push_back(Traced(m, 0, windows.lineA,
                         TraceSingleSatelliteIn(m.s0, m.s1, m.fdoa01, m.freq, windows.lineA)));
  lines.push_back(Traced(m, 1, windows.lineB,
                         TraceSingleSatelliteIn(m.s0, m.s2, m.fdoa02, m.freq, windows.lineB)));
  return lines;
}

}  // namespace

std::vector<TracedLine> TraceScenarioLinesInWindows(const Scenario& scenario,
                                                    const ScenarioWindows& windows) {
  return std::visit([&windows](const auto& m) { return TraceLinesIn(m, windows); }, scenario.setup);
}

std::vector<TracedLine> TraceScenarioLinesFor(const Scenario& scenario,
                                              const WindowChoice& choice) {
  if (choice.mode == WindowMode::Specified) return TraceScenarioLines(scenario);
  return TraceScenarioLinesInWindows(scenario, WindowsFor(scenario, choice));
}

}  // namespace tuka_tool

/*
 * Traces the two lines of a scenario, each inside its own search window, and bundles the points
 * with their label, export name, latitude step and window. TraceScenarioLinesFor is the entry that
 * picks, by the window mode, between this and TraceScenarioLines.
 */
#include "windowed_lines.h"

#include <utility>

#include "windowed_trace.h"

namespace tuka_tool {
namespace {

// The samples arrive already traced; `step` and `box` are only recorded beside them and change no
// point.
TracedLine Traced(const char* label, const char* exportName, double step, const SearchBox& box,
                  tuka::PointList samples) {
  TracedLine line;
  line.label = label;
  line.exportName = exportName;
  line.latitudeStep = step;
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
    lines.push_back(Traced("time difference", "TwoStar_SCX", 0.1, windows.lineA,
                           TraceTimeDifferenceIn(m, windows.lineA)));
    lines.push_back(Traced("frequency difference", "TwoStar_PCX", 0.3, windows.lineB,
                           TraceFrequencyDifferenceIn(m, windows.lineB)));
  } else {
    const OneSatelliteMeasurements& m = scenario.one;
    lines.push_back(Traced("frequency difference, epochs 0-1", "SingleStar_PCX", 0.3, windows.lineA,
                           TraceSingleSatelliteIn(m.s0, m.s1, m.fdoa01, m.freq, windows.lineA)));
    // Both lines start from s0 and share m.freq; the second pairs it with s2 and fdoa02 instead of
    // s1 and fdoa01.
    lines.push_back(Traced("frequency difference, epochs 0-2", "SingleStar_PCX", 0.3, windows.lineB,
                           TraceSingleSatelliteIn(m.s0, m.s2, m.fdoa02, m.freq, windows.lineB)));
  }
  return lines;
}

std::vector<TracedLine> TraceScenarioLinesFor(const Scenario& scenario,
                                              const WindowChoice& choice) {
  // Returns before WindowsFor is called, so nothing else in `choice` matters in this mode.
  if (choice.mode == WindowMode::Specified) return TraceScenarioLines(scenario);
  return TraceScenarioLinesInWindows(scenario, WindowsFor(scenario, choice));
}

}  // namespace tuka_tool

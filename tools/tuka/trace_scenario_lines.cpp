/*
 * Collects the arrays that the tracing exports return as labelled lines, two for a scenario. Each
 * call leaves its array and length in the shared points and count, so TakeSamples must copy and
 * free them before the next call overwrites the pointer.
 */
#include "trace_scenario_lines.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace tuka_tool {
namespace {

// Copies the returned array and releases it with freeBuff, on every path.
void TakeSamples(LinePoint* points, std::int32_t count, TracedLine& line) {
  // Takes ownership before the copy, which may throw when memory runs out. A unique_ptr skips its
  // deleter for null, so freeBuff is not called without an array.
  const std::unique_ptr<LinePoint, void (*)(LinePoint*)> owned(points, freeBuff);
  if (points != nullptr && count > 0) line.samples.assign(points, points + count);
}

// The step is only recorded with the line; the export calls do not receive it.
TracedLine Prepared(const char* label, const char* exportName, double step) {
  TracedLine line;
  line.label = label;
  line.exportName = exportName;
  line.latitudeStep = step;
  return line;
}

}  // namespace

std::vector<TracedLine> TraceScenarioLines(const Scenario& scenario) {
  std::vector<TracedLine> lines;
  LinePoint* points = nullptr;
  std::int32_t count = 0;
  if (scenario.setup == Setup::TwoSatellites) {
    const TwoSatelliteMeasurements& m = scenario.two;
    TracedLine time = Prepared("time difference", "TwoStar_SCX", 0.1);
    TwoStar_SCX(&m.sat1, &m.sat2, &m.refStation, &time.box, m.tdoaTarget, m.tdoaRef, &points,
                &count);
    TakeSamples(points, count, time);
    TracedLine frequency = Prepared("frequency difference", "TwoStar_PCX", 0.3);
    TwoStar_PCX(&m.sat1, &m.sat2, &m.refStation, &frequency.box, m.fdoaTarget, m.fdoaRef,
                m.freqTarget, m.freqRef, &points, &count);
    TakeSamples(points, count, frequency);
    lines.push_back(std::move(time));
    lines.push_back(std::move(frequency));
  } else {
    const OneSatelliteMeasurements& m = scenario.one;
    TracedLine first = Prepared("frequency difference, epochs 0-1", "SingleStar_PCX", 0.3);
    SingleStar_PCX(&m.s0, &m.s1, &first.box, m.fdoa01, m.freq, &points, &count);
    TakeSamples(points, count, first);
    // Both lines share epoch 0 as their first state; this one pairs it with epoch 2 and fdoa02.
    TracedLine second = Prepared("frequency difference, epochs 0-2", "SingleStar_PCX", 0.3);
    SingleStar_PCX(&m.s0, &m.s2, &second.box, m.fdoa02, m.freq, &points, &count);
    TakeSamples(points, count, second);
    lines.push_back(std::move(first));
    lines.push_back(std::move(second));
  }
  // A line whose export gave no points is still in the list, with no samples.
  return lines;
}

}  // namespace tuka_tool

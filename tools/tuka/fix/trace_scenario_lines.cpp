#include "fix/trace_scenario_lines.h"

#include <cstdint>
#include <memory>
#include <utility>

#include "line_scan_settings.h"

namespace tuka_tool {
namespace {

// Copies the returned array and releases it with freeBuff, on every path.
void TakeSamples(LinePoint* points, std::int32_t count, TracedLine& line) {
  const std::unique_ptr<LinePoint, void (*)(LinePoint*)> owned(points, freeBuff);
  if (points != nullptr && count > 0) line.samples.assign(points, points + count);
}

// The time-difference line, then the frequency-difference line.
std::vector<TracedLine> TraceLines(const TwoSatelliteMeasurements& m) {
  LinePoint* points = nullptr;
  std::int32_t count = 0;
  TracedLine time = DescribedLine(m, 0);
  TwoStar_SCX(&m.sat1, &m.sat2, &m.refStation, &time.box, m.tdoaTarget, m.tdoaRef, &points, &count);
  TakeSamples(points, count, time);
  TracedLine frequency = DescribedLine(m, 1);
  TwoStar_PCX(&m.sat1, &m.sat2, &m.refStation, &frequency.box, m.fdoaTarget, m.fdoaRef,
              m.freqTarget, m.freqRef, &points, &count);
  TakeSamples(points, count, frequency);
  std::vector<TracedLine> lines;
  lines.push_back(std::move(time));
  lines.push_back(std::move(frequency));
  return lines;
}

// The lines of epochs 0-1 and 0-2.
std::vector<TracedLine> TraceLines(const OneSatelliteMeasurements& m) {
  LinePoint* points = nullptr;
  std::int32_t count = 0;
  TracedLine first = DescribedLine(m, 0);
  SingleStar_PCX(&m.s0, &m.s1, &first.box, m.fdoa01, m.freq, &points, &count);
  TakeSamples(points, count, first);
  TracedLine second = DescribedLine(m, 1);
  SingleStar_PCX(&m.s0, &m.s2, &second.box, m.fdoa02, m.freq, &points, &count);
  TakeSamples(points, count, second);
  std::vector<TracedLine> lines;
  lines.push_back(std::move(first));
  lines.push_back(std::move(second));
  return lines;
}

}  // namespace

TracedLine DescribedLine(const TwoSatelliteMeasurements&, int index) {
  TracedLine line;
  line.label = index == 0 ? "time difference" : "frequency difference";
  line.exportName = index == 0 ? "TwoStar_SCX" : "TwoStar_PCX";
  line.latitudeStep =
      index == 0 ? tuka::TIME_DIFFERENCE_SCAN.latStep : tuka::FREQUENCY_DIFFERENCE_SCAN.latStep;
  return line;
}

TracedLine DescribedLine(const OneSatelliteMeasurements&, int index) {
  TracedLine line;
  line.label = index == 0 ? "frequency difference, epochs 0-1" : "frequency difference, epochs 0-2";
  line.exportName = "SingleStar_PCX";
  line.latitudeStep = tuka::FREQUENCY_DIFFERENCE_SCAN.latStep;
  return line;
}

std::vector<TracedLine> TraceScenarioLines(const Scenario& scenario) {
  return std::visit([](const auto& m) { return TraceLines(m); }, scenario.setup);
}

}  // namespace tuka_tool

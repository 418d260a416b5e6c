// Time per fix of the tool's wide windows: the auto window (the region both
// satellites, or the one satellite at all three epochs, see above the
// horizon) against the specified one, on the demo's two scenarios with
// exact measurements; and the pieces of an auto fix.
#include <benchmark/benchmark.h>

#include "fix/run_fix.h"
#include "fix/trace_scenario_lines.h"
#include "fix/visible_region.h"
#include "model/simulate.h"
#include "scenario/demo_scenarios.h"
#include "scenario/parse_scenario.h"

namespace {

using tuka_tool::Scenario;

Scenario Demo(int index) {
  const tuka_tool::EmbeddedScenario embedded = tuka_tool::DemoScenarios().at(index);
  return tuka_tool::Simulate(
      tuka_tool::ParseScenario(embedded.text, embedded.stem, tuka_tool::ScenarioUse::Simulation));
}

void Fix(benchmark::State& state, int demo, const char* window) {
  const Scenario s = Demo(demo);
  const tuka_tool::WindowChoice choice = tuka_tool::ParseWindowChoice(window);
  for (auto _ : state) {
    benchmark::DoNotOptimize(tuka_tool::RunFixFor(s, choice));
  }
}

void Lines(benchmark::State& state, int demo, const char* window) {
  const Scenario s = Demo(demo);
  const tuka_tool::WindowChoice choice = tuka_tool::ParseWindowChoice(window);
  for (auto _ : state) {
    benchmark::DoNotOptimize(tuka_tool::TraceScenarioLinesFor(s, choice));
  }
}

void AutoWindow(benchmark::State& state, int demo) {
  const Scenario s = Demo(demo);
  for (auto _ : state) {
    benchmark::DoNotOptimize(tuka_tool::VisibleRegionBox(tuka_tool::ObservingPositions(s)));
  }
}

BENCHMARK_CAPTURE(Fix, TwoSatellites_specified, 0, "specified")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Fix, TwoSatellites_auto, 0, "auto")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Fix, TwoSatellites_80, 0, "80")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Lines, TwoSatellites_auto, 0, "auto")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AutoWindow, TwoSatellites, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Fix, OneSatellite_specified, 1, "specified")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Fix, OneSatellite_auto, 1, "auto")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AutoWindow, OneSatellite, 1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

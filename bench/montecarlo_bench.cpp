// Throughput of `tuka montecarlo`: fixes per second of a run of RUN_TRIALS
// trials, as a user runs it (the auto window and its shared scans laid once
// for the run, inside the timing), on one thread and on all cores, for the
// two example scenarios with their noise, in the specified window and in the
// auto window (the default); after the runs, a table of the ratios auto
// time / specified time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <thread>

#include "model/simulate.h"
#include "ratio_reporter.h"
#include "runs/monte_carlo.h"
#include "scenario/parse_scenario.h"

namespace {

// The trials of one run: the run, whose auto window and scans are
// laid once.
constexpr std::uint64_t RUN_TRIALS = 4000;

struct Case {
  tuka_tool::Scenario exact;
  tuka_tool::NoiseSettings noise;
};

Case Load(const std::string& stem) {
  const tuka_tool::Scenario file =
      tuka_tool::ReadScenario(std::string(TUKA_EXAMPLES_DIR) + "/" + stem + "_measured.json",
                              tuka_tool::ScenarioUse::Simulation);
  tuka_tool::Scenario noiseFree = file;
  noiseFree.noise.reset();
  return {tuka_tool::Simulate(noiseFree), *file.noise};
}

void Register(const std::string& stem) {
  const Case c = Load(stem);
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  for (const char* window : {"specified", "auto"}) {
    const tuka_tool::WindowChoice choice = tuka_tool::ParseWindowChoice(window);
    for (const unsigned threads : {1u, cores}) {
      benchmark::RegisterBenchmark(
          ("montecarlo/" + stem + "/" + window + "/threads:" + std::to_string(threads)).c_str(),
          [c, choice, threads](benchmark::State& state) {
            for (auto _ : state) {
              benchmark::DoNotOptimize(
                  tuka_tool::RunTrials(c.exact, c.noise, choice, RUN_TRIALS, threads));
            }
            state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * RUN_TRIALS));
          })
          ->UseRealTime()
          ->Unit(benchmark::kMillisecond);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  Register("two_satellites");
  Register("one_satellite");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios("auto", "specified");
  benchmark::Shutdown();
  return 0;
}

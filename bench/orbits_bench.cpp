// SGP4/SDP4 propagations per second on one core, a near-Earth and a
// geostationary element set, side by side with Debian's python3-sgp4 on
// the same elements and times; prints the ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "orbits/sgp4.h"
#include "orbits/tle_file.h"

namespace {

struct Case {
  const char* name;
  const char* line1;
  const char* line2;
  double span_min;  // times spread over this span after the epoch
};

const Case kCases[] = {
    {"near_earth", "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927",
     "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537", 1440.0},
    {"geostationary", "1 90001U 26900A   26355.50000000  .00000000  00000+0  00000+0 0  9991",
     "2 90001   0.0512  85.3211 0002140 272.1350 291.8634  1.00268891  1006", 14400.0},
};
constexpr int kTimes = 2000;

void Propagate(benchmark::State& state, const Case& c) {
  const tuka_tool::ElementSet set =
      tuka_tool::ParseElementSets(std::string(c.line1) + "\n" + c.line2 + "\n", c.name)[0];
  const tuka_tool::Sgp4Model model = tuka_tool::InitSgp4(set).model;
  for (auto _ : state) {
    // Carried from time to time, as python3-sgp4 carries its own.
    tuka_tool::ResonanceCache cache;
    for (int k = 0; k < kTimes; ++k) {
      tuka_tool::TemeState s = tuka_tool::PropagateSgp4(model, c.span_min * k / kTimes, &cache);
      benchmark::DoNotOptimize(s);
    }
  }
  state.SetItemsProcessed(state.iterations() * kTimes);
}

// Keeps each benchmark's best rate over its repetitions for the comparison,
// as the Python timing keeps its best of three: the machine may be shared.
class RateReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> rates;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const auto it = run.counters.find("items_per_second");
      if (run.run_type != Run::RT_Iteration || it == run.counters.end()) continue;
      double& best = rates[run.run_name.function_name];
      best = std::max(best, static_cast<double>(it->second));
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

double PythonRate(const Case& c) {
  const std::string command = std::string("/usr/bin/python3 ") + TUKA_PYTHON_BENCH + " '" +
                              c.line1 + "' '" + c.line2 + "' " + std::to_string(c.span_min) + " " +
                              std::to_string(kTimes);
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return 0.0;
  double rate = 0.0;
  if (std::fscanf(pipe, "%lf", &rate) != 1) rate = 0.0;
  pclose(pipe);
  return rate;
}

}  // namespace

int main(int argc, char** argv) {
  for (const Case& c : kCases)
    benchmark::RegisterBenchmark((std::string("sgp4/") + c.name).c_str(),
                                 [&c](benchmark::State& state) { Propagate(state, c); })
        ->Repetitions(3);
  benchmark::Initialize(&argc, argv);
  RateReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n| elements | tuka (propagations/s) | python3-sgp4 (propagations/s) | ratio |\n");
  std::printf("|---|---|---|---|\n");
  for (const Case& c : kCases) {
    const double ours = reporter.rates[std::string("sgp4/") + c.name];
    const double python = PythonRate(c);
    if (python > 0.0)
      std::printf("| %s | %.0f | %.0f | %.1f |\n", c.name, ours, python, ours / python);
    else
      std::printf("| %s | %.0f | (python3-sgp4 did not run) | - |\n", c.name, ours);
  }
  return 0;
}

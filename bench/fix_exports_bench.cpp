// Time per call of the fix exports on the example scenarios. Each call traces
// two lines, intersects them and refines up to two candidates.
#include <benchmark/benchmark.h>

#include "DLL_TUKA.h"
#include "bench_scenarios.h"

namespace {

void BM_TwoStar_DTFO_DW(benchmark::State& state) {
  const Scenario s;
  for (auto _ : state) {
    SearchBox box;
    FixResult result;
    TwoStar_DTFO_DW(&s.sat1, &s.sat2, &s.station, &box, s.tdoaTarget, s.fdoaTarget, s.tdoaRef,
                    s.fdoaRef, s.freqTarget, s.freqRef, &result);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_TwoStar_DTFO_DW)->Unit(benchmark::kMillisecond);

void BM_SingleStar_DFO_DW(benchmark::State& state) {
  const ThreeEpochScenario s;
  for (auto _ : state) {
    SearchBox box;
    FixResult result;
    SingleStar_DFO_DW(&s.s0, &s.s1, &s.s2, &box, s.fdoa01, s.fdoa02, s.freq, &result);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_SingleStar_DFO_DW)->Unit(benchmark::kMillisecond);

}  // namespace

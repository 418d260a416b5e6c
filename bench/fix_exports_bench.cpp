// Time per call of the fix exports on the example scenarios. Each call traces
// two lines, intersects them and refines up to two candidates.
#include <benchmark/benchmark.h>

#include "DLL_TUKA.h"
#include "fix_scenarios.h"

namespace {

void BM_TwoStar_DTFO_DW(benchmark::State& state) {
  const TwoStarScenario s = GeostationaryPair();
  const TwoStarMeasurements m = MeasureTwoStar(s, GeoPoint{104.0, 22.0, 0.0});
  for (auto _ : state) {
    SearchBox box;
    FixResult result;
    TwoStarFix(s, m, box, result);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_TwoStar_DTFO_DW)->Unit(benchmark::kMillisecond);

void BM_SingleStar_DFO_DW(benchmark::State& state) {
  const SingleStarScenario s = LowOrbitThreeEpochs();
  const SingleStarMeasurements m = MeasureSingleStar(s, GeoPoint{115.0, 25.0, 0.0});
  for (auto _ : state) {
    SearchBox box;
    FixResult result;
    SingleStarFix(s, m, box, result);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_SingleStar_DFO_DW)->Unit(benchmark::kMillisecond);

}  // namespace

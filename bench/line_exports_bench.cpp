// Time per call of the line exports on the example scenario: two
// geostationary satellites over 110.5 E and 113 E, a reference station at
// 116.3 E 39.9 N and an emitter at 104 E 22 N.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "DLL_TUKA.h"
#include "fix_scenarios.h"
#include "geodetic_conversion.h"
#include "measurement_models.h"

namespace {

// Times `trace`, which fills a window, an array and a count, and releases
// the array after each call as a host does.
template <class Trace>
void TimeTrace(benchmark::State& state, Trace trace) {
  for (auto _ : state) {
    SearchBox box;
    LinePoint* points = nullptr;
    std::int32_t count = 0;
    trace(box, points, count);
    benchmark::DoNotOptimize(points);
    freeBuff(points);
  }
}

const GeoPoint kEmitter{104.0, 22.0, 0.0};

void BM_TwoStar_SCX(benchmark::State& state) {
  const TwoStarScenario s = GeostationaryPair();
  const TwoStarMeasurements m = MeasureTwoStar(s, kEmitter);
  TimeTrace(state, [&](SearchBox& box, LinePoint*& points, std::int32_t& count) {
    TwoStar_SCX(&s.sat1, &s.sat2, &s.station, &box, m.tdoaTarget, s.tdoaRef, &points, &count);
  });
}
BENCHMARK(BM_TwoStar_SCX)->Unit(benchmark::kMillisecond);

void BM_TwoStar_PCX(benchmark::State& state) {
  const TwoStarScenario s = GeostationaryPair();
  const TwoStarMeasurements m = MeasureTwoStar(s, kEmitter);
  TimeTrace(state, [&](SearchBox& box, LinePoint*& points, std::int32_t& count) {
    TwoStar_PCX(&s.sat1, &s.sat2, &s.station, &box, m.fdoaTarget, s.fdoaRef, s.freqTarget,
                s.freqRef, &points, &count);
  });
}
BENCHMARK(BM_TwoStar_PCX)->Unit(benchmark::kMillisecond);

// One satellite at two epochs: the first satellite of the scenario and the
// same satellite some minutes later, moved along an inclined drift.
void BM_SingleStar_PCX(benchmark::State& state) {
  const TwoStarScenario s = GeostationaryPair();
  const SatState later = SatelliteAbove(110.52, 0.25, kGeostationaryHeight, 1.0, -0.6, 2.8);
  const tuka::EcefPoint emitter = tuka::GeodeticToEcef(kEmitter);
  const double fdoa = tuka::DopplerDifference(emitter, s.sat1, later, s.freqTarget);
  TimeTrace(state, [&](SearchBox& box, LinePoint*& points, std::int32_t& count) {
    SingleStar_PCX(&s.sat1, &later, &box, fdoa, s.freqTarget, &points, &count);
  });
}
BENCHMARK(BM_SingleStar_PCX)->Unit(benchmark::kMillisecond);

}  // namespace

// Time per call of the five computing exports, shipped and reference form
// side by side, on three fixed scenarios; after the runs, a table of the
// ratios reference time / shipped time.
//
// The two-satellite exports run on a geostationary pair near 100 E and on a
// pair straddling the 180 meridian; the single-satellite exports on one
// inclined low satellite seen at three epochs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "DLL_TUKA.h"
#include "fix_scenarios.h"
#include "ratio_reporter.h"
#include "reference_exports.h"

namespace {

// The measurements are computed from the scenario beside them, so the two travel together. A
// change to the scenario after measuring would leave the timed exports solving for a point the
// numbers no longer describe.
struct TwoStarCase {
  TwoStarScenario scenario;
  TwoStarMeasurements measured;
};

// Only the satellites and the station are replaced here. The frequencies and the station's own
// reference differences stay those that GeostationaryPair sets.
TwoStarCase GeostationaryNear100E() {
  TwoStarScenario s = GeostationaryPair();
  s.sat1 = SatelliteAbove(99.0, 0.04, kGeostationaryHeight, 1.2, -0.8, 3.0);
  s.sat2 = SatelliteAbove(101.5, -0.03, kGeostationaryHeight, -0.9, 1.1, -2.5);
  s.station = GeoPoint{104.1, 30.6, 500.0};
  // Measured last, once the overrides are in place, because the target values depend on both
  // satellites and the station.
  return {s, MeasureTwoStar(s, GeoPoint{95.0, 22.0, 0.0})};
}

// The window is centred on the plain mean of 179 and -178.6, longitude 0.2.
TwoStarCase StraddlingThe180Meridian() {
  // The plain mean is (179 - 178.6) / 2 = 0.2, although the satellites are only 2.4 degrees apart
  // across the meridian. The station at 5 E and the emitter at 12 E are therefore placed near
  // longitude 0.2, not near 180.
  TwoStarScenario s = GeostationaryPair();
  s.sat1 = SatelliteAbove(179.0, 0.02, kGeostationaryHeight, 0.8, 1.5, -2.0);
  s.sat2 = SatelliteAbove(-178.6, -0.05, kGeostationaryHeight, -1.1, 0.4, 2.6);
  s.station = GeoPoint{5.0, -20.0, 30.0};
  return {s, MeasureTwoStar(s, GeoPoint{12.0, 8.0, 0.0})};
}

struct SingleStarCase {
  SingleStarScenario scenario;
  SingleStarMeasurements measured;
};

SingleStarCase InclinedAtThreeEpochs() {
  const SingleStarScenario s = LowOrbitThreeEpochs();
  // The measurements hold two frequency differences, both against the first epoch: fdoa01 for s0
  // and s1, fdoa02 for s0 and s2.
  return {s, MeasureSingleStar(s, GeoPoint{115.0, 25.0, 0.0})};
}

using LineExport = void (*)(const SatState*, const SatState*, const GeoPoint*, SearchBox*, double,
                            double, LinePoint**, std::int32_t*);
using FrequencyLineExport = void (*)(const SatState*, const SatState*, const GeoPoint*, SearchBox*,
                                     double, double, double, double, LinePoint**, std::int32_t*);
using SingleLineExport = void (*)(const SatState*, const SatState*, SearchBox*, double, double,
                                  LinePoint**, std::int32_t*);
using TwoStarFixExport = void (*)(const SatState*, const SatState*, const GeoPoint*, SearchBox*,
                                  double, double, double, double, double, double, FixResult*);
using SingleStarFixExport = void (*)(const SatState*, const SatState*, const SatState*, SearchBox*,
                                     double, double, double, FixResult*);

// Runs `call` once per iteration; a line's array is released as a host does.
void TimeCalls(benchmark::State& state, const std::function<void()>& call) {
  // Everything in `call` is timed, including the release of a line's array and the indirect call
  // through std::function. Both forms carry the same overhead.
  for (auto _ : state) {
    call();
  }
}

// The arrays of both forms come through here, so the reference exports must also hand out memory
// that freeBuff can release.
void Release(LinePoint* points) { freeBuff(points); }

// Registers three benchmarks for one scenario and one form. The names must end in "/" + form and
// be otherwise equal between forms, since the ratio table pairs runs by name: "TwoStar_SCX/pair
// straddling 180/shipped" is matched with the same name ending in "/reference".
void RegisterTwoStar(const std::string& scenarioName, const TwoStarCase& c, const char* form,
                     LineExport scx, FrequencyLineExport pcx, TwoStarFixExport dtfo) {
  const TwoStarScenario& s = c.scenario;
  const TwoStarMeasurements& m = c.measured;
  // The outer lambda captures by value, which copies the structs behind the references `s` and
  // `m`. It needs its own copies because the benchmark runs long after this function has returned;
  // the inner lambda may capture by reference, as it is used only during the run.
  benchmark::RegisterBenchmark(("TwoStar_SCX/" + scenarioName + "/" + form).c_str(),
                               [=](benchmark::State& state) {
                                 TimeCalls(state, [&] {
                                   // A fresh window for each call, because the export receives it
                                   // through a non-const pointer and one iteration must not feed
                                   // the next.
                                   SearchBox box;
                                   LinePoint* points = nullptr;
                                   std::int32_t count = 0;
                                   scx(&s.sat1, &s.sat2, &s.station, &box, m.tdoaTarget, s.tdoaRef,
                                       &points, &count);
                                   benchmark::DoNotOptimize(points);
                                   Release(points);
                                 });
                               })
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(("TwoStar_PCX/" + scenarioName + "/" + form).c_str(),
                               [=](benchmark::State& state) {
                                 TimeCalls(state, [&] {
                                   SearchBox box;
                                   LinePoint* points = nullptr;
                                   std::int32_t count = 0;
                                   // Target before reference, for the differences and then for the
                                   // frequencies. All four are doubles, so a swapped pair would
                                   // still compile.
                                   pcx(&s.sat1, &s.sat2, &s.station, &box, m.fdoaTarget, s.fdoaRef,
                                       s.freqTarget, s.freqRef, &points, &count);
                                   benchmark::DoNotOptimize(points);
                                   Release(points);
                                 });
                               })
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(("TwoStar_DTFO_DW/" + scenarioName + "/" + form).c_str(),
                               [=](benchmark::State& state) {
                                 TimeCalls(state, [&] {
                                   SearchBox box;
                                   FixResult result;
                                   // The order differs from the line exports: both target
                                   // differences come first, then both reference differences, then
                                   // the two frequencies.
                                   dtfo(&s.sat1, &s.sat2, &s.station, &box, m.tdoaTarget,
                                        m.fdoaTarget, s.tdoaRef, s.fdoaRef, s.freqTarget, s.freqRef,
                                        &result);
                                   // The fix is written into a local struct, so there is no array
                                   // to release here.
                                   benchmark::DoNotOptimize(result);
                                 });
                               })
      ->Unit(benchmark::kMillisecond);
}

void RegisterSingleStar(const std::string& scenarioName, const SingleStarCase& c, const char* form,
                        SingleLineExport pcx, SingleStarFixExport dfo) {
  const SingleStarScenario& s = c.scenario;
  const SingleStarMeasurements& m = c.measured;
  benchmark::RegisterBenchmark(("SingleStar_PCX/" + scenarioName + "/" + form).c_str(),
                               [=](benchmark::State& state) {
                                 TimeCalls(state, [&] {
                                   SearchBox box;
                                   LinePoint* points = nullptr;
                                   std::int32_t count = 0;
                                   // The line needs only the first two epochs and fdoa01; the fix
                                   // below adds the third epoch and fdoa02.
                                   pcx(&s.s0, &s.s1, &box, m.fdoa01, s.freq, &points, &count);
                                   benchmark::DoNotOptimize(points);
                                   Release(points);
                                 });
                               })
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(("SingleStar_DFO_DW/" + scenarioName + "/" + form).c_str(),
                               [=](benchmark::State& state) {
                                 TimeCalls(state, [&] {
                                   SearchBox box;
                                   FixResult result;
                                   dfo(&s.s0, &s.s1, &s.s2, &box, m.fdoa01, m.fdoa02, s.freq,
                                       &result);
                                   benchmark::DoNotOptimize(result);
                                 });
                               })
      ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
  const TwoStarCase near100E = GeostationaryNear100E();
  const TwoStarCase straddling = StraddlingThe180Meridian();
  const SingleStarCase inclined = InclinedAtThreeEpochs();
  // Each pass registers eight benchmarks, three for each pair and two for the single satellite, so
  // sixteen in all. These two strings must match the ones given to PrintRatios.
  for (const char* form : {"shipped", "reference"}) {
    const bool shipped = std::string(form) == "shipped";
    // The unqualified name is the shipped export, the one in tuka::reference its counterpart.
    // Assigning both to one pointer type makes the compiler check that their signatures agree.
    const LineExport scx = shipped ? TwoStar_SCX : tuka::reference::TwoStar_SCX;
    const FrequencyLineExport pcx = shipped ? TwoStar_PCX : tuka::reference::TwoStar_PCX;
    const TwoStarFixExport dtfo = shipped ? TwoStar_DTFO_DW : tuka::reference::TwoStar_DTFO_DW;
    const SingleLineExport singlePcx = shipped ? SingleStar_PCX : tuka::reference::SingleStar_PCX;
    const SingleStarFixExport dfo =
        shipped ? SingleStar_DFO_DW : tuka::reference::SingleStar_DFO_DW;
    RegisterTwoStar("geostationary pair near 100 E", near100E, form, scx, pcx, dtfo);
    RegisterTwoStar("pair straddling 180", straddling, form, scx, pcx, dtfo);
    RegisterSingleStar("inclined satellite, three epochs", inclined, form, singlePcx, dfo);
  }

  // Initialize takes out the flags it recognises; whatever remains is reported and ends the
  // program before anything is timed.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  // The reporter has to be the one passed to the run, since it collects the times that the table
  // is made from.
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Reference over shipped: 12 ms against 3 ms prints 4.00, so a value above 1 means the shipped
  // form is faster. A case where only one form ran, for instance under a filter, gets no row.
  reporter.PrintRatios("reference", "shipped");
  benchmark::Shutdown();
  return 0;
}

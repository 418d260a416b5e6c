/*
 * Tests a geometry by placing an emitter in each visible grid cell, simulating its exact
 * measurements and checking whether the fix finds it again. Every emitter is tried twice, with the
 * scenario's own windows and with automatic ones. Worker threads draw emitters from a shared
 * counter and write into slots of their own, so the order of the results does not depend on the
 * number of threads. The first exception stops the drawing and is thrown again in the calling
 * thread.
 */
#include "coverage_grid.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <exception>
#include <mutex>
#include <thread>

#include "fix_report.h"
#include "measurement_fit.h"
#include "scenario_windows.h"
#include "simulate.h"
#include "visible_region.h"
#include "windowed_fix.h"

namespace tuka_tool {
namespace {

bool Finite(const GeoPoint& p) {
  return std::isfinite(p.lon) && std::isfinite(p.lat) && std::isfinite(p.height);
}

// A missing or non-finite candidate counts as infinitely far, so it fails each "within" test
// without a case of its own.
double DistanceTo(const GeoPoint& candidate, const GeoPoint& emitter) {
  if (!IsCandidate(candidate) || !Finite(candidate)) return HUGE_VAL;
  return DistanceBetween(candidate, emitter);
}

CoverageSite FixSite(const Scenario& scenario, const ScenarioWindows& automatic,
                     const GeoPoint& emitter) {
  Scenario exact = scenario;
  exact.truth = emitter;
  // Noise is dropped so that a miss comes from the geometry or the windows, not from a random
  // error.
  exact.noise.reset();
  const Scenario measured = Simulate(exact);
  CoverageSite site;
  site.emitter = emitter;
  const auto solves = [&measured](const GeoPoint& p) { return FitsMeasurements(measured, p); };
  site.specified = ClassifyFix(RunFix(measured), emitter, solves);
  site.automatic = ClassifyFix(RunFixInWindows(measured, automatic), emitter, solves);
  return site;
}

}  // namespace

// Either fix may be the emitter. The remaining one makes the result ambiguous only if it is apart
// from the emitter, within the ambiguity distance, and fits the measurements as well. When both
// lie within the recovery distance, the second counts as the same place and the result is
// Recovered.
Recovery ClassifyFix(const FixOutcome& fix, const GeoPoint& emitter,
                     const std::function<bool(const GeoPoint&)>& solves) {
  const double d1 = DistanceTo(fix.result.fix1, emitter);
  const double d2 = DistanceTo(fix.result.fix2, emitter);
  if (!(d1 <= RECOVERED_WITHIN_M) && !(d2 <= RECOVERED_WITHIN_M)) return Recovery::NotRecovered;
  const GeoPoint& other = d1 <= RECOVERED_WITHIN_M ? fix.result.fix2 : fix.result.fix1;
  const double otherDistance = d1 <= RECOVERED_WITHIN_M ? d2 : d1;
  if (otherDistance > RECOVERED_WITHIN_M && otherDistance <= AMBIGUOUS_WITHIN_M && solves(other)) {
    return Recovery::Ambiguous;
  }
  return Recovery::Recovered;
}

// Emitters sit at cell centres at height 0. A step of 10 degrees gives 18 rows from -85 to 85 and
// 36 columns from -175 to 175, less those some satellite does not see. Only whole cells count: a
// step of 7 gives 25 rows, ending at latitude 81.5. The step must be positive.
std::vector<GeoPoint> CoverageEmitters(const Scenario& scenario, double step) {
  const std::vector<tuka::EcefPoint> satellites = ObservingPositions(scenario);
  std::vector<GeoPoint> emitters;
  const int rows = static_cast<int>(std::floor(180.0 / step));
  const int columns = static_cast<int>(std::floor(360.0 / step));
  for (int i = 0; i < rows; ++i) {
    const double lat = -90.0 + step * 0.5 + step * i;
    for (int j = 0; j < columns; ++j) {
      const GeoPoint p{-180.0 + step * 0.5 + step * j, lat, 0.0};
      if (SeenByAll(satellites, p)) emitters.push_back(p);
    }
  }
  return emitters;
}

std::vector<CoverageSite> RunCoverage(const Scenario& scenario, double step, unsigned threads,
                                      const CoverageProgress& progress) {
  const ScenarioWindows automatic = WindowsFor(scenario, WindowChoice{WindowMode::Auto, 0.0});
  const std::vector<GeoPoint> emitters = CoverageEmitters(scenario, step);
  // Sized before the threads start: no reallocation happens while they write, and each index
  // belongs to one thread.
  std::vector<CoverageSite> sites(emitters.size());
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> done{0};
  std::atomic<bool> failed{false};
  std::exception_ptr failure;  // the first failure, written once under failureMutex
  std::mutex failureMutex;
  const auto work = [&] {
    for (;;) {
      const std::size_t i = next.fetch_add(1);
      if (i >= emitters.size()) return;
      try {
        sites[i] = FixSite(scenario, automatic, emitters[i]);
      } catch (...) {
        const std::lock_guard<std::mutex> lock(failureMutex);
        if (!failure) failure = std::current_exception();
        failed.store(true);
        // Moves the counter to the end, so the other workers finish their current emitter and take
        // no more.
        next.store(emitters.size());
      }
      done.fetch_add(1);
    }
  };
  std::vector<std::thread> workers;
  const unsigned count = threads == 0 ? 1 : threads;
  for (unsigned t = 0; t < count; ++t) workers.emplace_back(work);
  if (progress) {
    // Progress is reported from the calling thread alone. The failure flag is needed because after
    // a failure `done` may never reach the total.
    while (done.load() < emitters.size() && !failed.load()) {
      progress(done.load(), emitters.size());
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  // Joining comes before the rethrow: destroying a joinable thread ends the program, and `failure`
  // is read without its lock only once no worker can write it.
  for (std::thread& worker : workers) worker.join();
  if (failure) std::rethrow_exception(failure);
  if (progress) progress(emitters.size(), emitters.size());
  return sites;
}

}  // namespace tuka_tool

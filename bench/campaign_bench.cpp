// Campaigns of 100 to 10,000 sets: the exports' own fixes of every set
// against the fusion of all of them from the places they agree on, and the
// whole fused fix (the exports' candidates, the misfit's grid and the fits)
// with its time and the process's peak memory, in one run, ratios printed.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "campaign/agreed_candidates.h"
#include "campaign/fuse_campaign.h"
#include "campaign/parse_campaign.h"
#include "campaign/set_scenario.h"
#include "campaign/simulate_campaign.h"
#include "fix/run_fix.h"
#include "io/read_text_file.h"
#include "io/utc_instant.h"

namespace {

using namespace tuka_tool;

// The six hourly sets of the example repeated (the same geometry, fresh
// noise), cut to `count`; every set's ephemerides distinct (independent
// errors), the station one for all with a 20 m error: three draws all sets
// share.
Campaign Sets(std::size_t count) {
  const std::string path = std::string(TUKA_CAMPAIGNS_DIR) + "/geo_drift.json";
  Campaign c = ParseCampaign(ReadTextFile(path), path, CampaignUse::Simulation);
  const std::vector<MeasurementSet> six = c.sets;
  c.sets.clear();
  for (std::size_t k = 0; c.sets.size() < count; ++k) {
    MeasurementSet set = six[k % six.size()];
    set.name += " #" + std::to_string(k / six.size());
    set.pair.sat1.x += 0.001 * k;
    set.pair.sat2.x += 0.001 * k;
    set.deviations.station = 20.0;
    c.sets.push_back(set);
  }
  return SimulateCampaign(c);
}

// The same with both satellites' states from one element set each (1 km in
// every axis, 1 cm/s, correlated over a day), and with `references`
// reference emitters measured in each of the six hours.
Campaign WithElementSets(std::size_t count, std::size_t references) {
  Campaign c = Sets(count);
  StateError e;
  for (int i = 0; i < 6; ++i) e.covariance[i * 7] = i < 3 ? 1.0e6 : 1.0e-4;
  e.correlationTime_s = 86400.0;
  for (MeasurementSet& set : c.sets) {
    set.pair.sat1Error = e;
    set.pair.sat1Error.source = "sat A";
    set.pair.sat2Error = e;
    set.pair.sat2Error.source = "sat B";
  }
  const std::vector<MeasurementSet> hours(c.sets.begin(), c.sets.begin() + 6);
  const GeoPoint places[] = {{98, 30, 0}, {112, 30, 0}, {100, 14, 0}, {110, 16, 0}, {104, 34, 0}};
  for (std::size_t k = 0; k < references; ++k) {
    c.references.push_back({"ref " + std::to_string(k + 1), places[k % 5]});
    for (MeasurementSet set : hours) {
      set.reference = static_cast<int>(k);
      c.sets.push_back(set);
    }
  }
  return SimulateCampaign(c);
}

double SecondsOf(const std::function<void()>& work, int repeats) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < repeats; ++i) work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / repeats;
}

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;  // kB on Linux
}

const Campaign& TheCampaign(std::size_t count) {
  static std::map<std::size_t, Campaign> made;
  auto at = made.find(count);
  if (at == made.end()) at = made.emplace(count, Sets(count)).first;
  return at->second;
}

std::vector<GeoPoint> Starts(const Campaign& c) {
  std::vector<GeoPoint> starts;
  for (const AgreedCandidate& a : AgreedCandidates(SetCandidates(c))) starts.push_back(a.start);
  return starts;
}

void ExportsFixes(const Campaign& c) {
  for (const MeasurementSet& set : c.sets) benchmark::DoNotOptimize(RunFix(SetScenario(set)));
}

void BM_ExportsOwnFixes(benchmark::State& state) {
  for (auto _ : state) ExportsFixes(TheCampaign(100));
}
BENCHMARK(BM_ExportsOwnFixes)->Unit(benchmark::kMillisecond);

void BM_Fusion(benchmark::State& state) {
  const Campaign& c = TheCampaign(static_cast<std::size_t>(state.range(0)));
  const std::vector<GeoPoint> starts = Starts(c);
  for (auto _ : state) benchmark::DoNotOptimize(FuseFrom(c, starts, {}, "bench"));
}
BENCHMARK(BM_Fusion)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_WholeCampaign(benchmark::State& state) {
  const Campaign& c = TheCampaign(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(FuseCampaign(c, {}, "bench"));
}
BENCHMARK(BM_WholeCampaign)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  {
    const Campaign& c = TheCampaign(100);
    const std::vector<GeoPoint> starts = Starts(c);
    const double exports = SecondsOf([&] { ExportsFixes(c); }, 5);
    const double fusion = SecondsOf([&] { FuseFrom(c, starts, {}, "bench"); }, 5);
    std::printf("100 sets: exports' own fixes %.2f ms, fusion %.2f ms (%zu starts), ratio %.3f\n",
                exports * 1e3, fusion * 1e3, starts.size(), fusion / exports);
  }
  // Largest last: the peak memory is the process's so far.
  for (std::size_t count : {100u, 1000u, 10000u}) {
    const Campaign c = Sets(count);
    const double exports = SecondsOf([&] { ExportsFixes(c); }, 1);
    const double whole = SecondsOf([&] { FuseCampaign(c, {}, "bench"); }, 1);
    std::printf(
        "%5zu sets: the whole fused fix %.3f s (the exports' own fixes alone %.3f s, ratio "
        "%.2f), peak memory %.0f MB\n",
        count, whole, exports, whole / exports, PeakMegabytes());
  }
  // The corrected fusion against the plain one: the same sets on two element
  // sets, with four reference emitters in each of the six hours.
  for (std::size_t count : {10u, 100u, 1000u}) {
    const Campaign plain = WithElementSets(count, 0);
    const Campaign corrected = WithElementSets(count, 4);
    const int repeats = count < 1000 ? 5 : 1;
    const double a = SecondsOf([&] { FuseCampaign(plain, {}, "bench"); }, repeats);
    const double b = SecondsOf([&] { FuseCampaign(corrected, {}, "bench"); }, repeats);
    std::printf(
        "%5zu sets on element sets: plain fusion %.3f s, with 4 reference emitters "
        "(24 sets more) %.3f s, ratio %.2f\n",
        count, a, b, b / a);
  }
  // Element sets whose states are a minute apart: more instants than the
  // fusion weighs one by one, merged into spans.
  {
    Campaign c = WithElementSets(10000, 0);
    for (std::size_t k = 0; k < c.sets.size(); ++k) {
      const UtcInstant t = *ParseUtcInstant(c.sets[k % 6].instant);
      c.sets[k].instant = FormatUtcInstant(AddSeconds(t, 60.0 * static_cast<double>(k / 6)));
    }
    const auto start = std::chrono::steady_clock::now();
    const CampaignFusion f = FuseCampaign(c, {}, "bench");
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("10000 sets on element sets, a minute apart: %.3f s, peak memory %.0f MB (%s)\n",
                seconds, PeakMegabytes(), f.approximation.c_str());
  }
  benchmark::Shutdown();
  return 0;
}

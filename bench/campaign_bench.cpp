// A campaign of 100 sets: the exports' own fixes of every set against the
// fusion of all of them from the places they agree on, and against the whole
// fused fix (the exports' candidates, the misfit's grid and the fits), in one
// run, with the ratios printed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "campaign/agreed_candidates.h"
#include "campaign/fuse_campaign.h"
#include "campaign/parse_campaign.h"
#include "campaign/set_scenario.h"
#include "campaign/simulate_campaign.h"
#include "fix/run_fix.h"
#include "io/read_text_file.h"

namespace {

using namespace tuka_tool;

// The six hourly sets of the example, each repeated at 17 further instants
// (the same geometry, fresh noise): 102 sets, cut to 100.
Campaign HundredSets() {
  const std::string path = std::string(TUKA_CAMPAIGNS_DIR) + "/geo_drift.json";
  Campaign c = ParseCampaign(ReadTextFile(path), path, CampaignUse::Simulation);
  const std::vector<MeasurementSet> six = c.sets;
  c.sets.clear();
  for (int k = 0; c.sets.size() < 100; ++k) {
    MeasurementSet set = six[k % six.size()];
    set.name += " #" + std::to_string(k / six.size());
    set.pair.sat1.x += 0.001 * k;  // distinct states: independent ephemeris errors
    c.sets.push_back(set);
  }
  return SimulateCampaign(c);
}

double SecondsOf(const std::function<void()>& work, int repeats) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < repeats; ++i) work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / repeats;
}

const Campaign& TheCampaign() {
  static const Campaign c = HundredSets();
  return c;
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
  for (auto _ : state) ExportsFixes(TheCampaign());
}
BENCHMARK(BM_ExportsOwnFixes)->Unit(benchmark::kMillisecond);

void BM_Fusion(benchmark::State& state) {
  const std::vector<GeoPoint> starts = Starts(TheCampaign());
  for (auto _ : state) benchmark::DoNotOptimize(FuseFrom(TheCampaign(), starts, {}, "bench"));
}
BENCHMARK(BM_Fusion)->Unit(benchmark::kMillisecond);

void BM_WholeCampaign(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(FuseCampaign(TheCampaign(), {}, "bench"));
}
BENCHMARK(BM_WholeCampaign)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  const Campaign& c = TheCampaign();
  const std::vector<GeoPoint> starts = Starts(c);
  const double exports = SecondsOf([&] { ExportsFixes(c); }, 5);
  const double fusion = SecondsOf([&] { FuseFrom(c, starts, {}, "bench"); }, 5);
  const double whole = SecondsOf([&] { FuseCampaign(c, {}, "bench"); }, 3);
  std::printf("100 sets: exports' own fixes %.2f ms, fusion %.2f ms (%zu starts), ratio %.3f\n",
              exports * 1e3, fusion * 1e3, starts.size(), fusion / exports);
  std::printf("100 sets: the whole fused fix (candidates, grid, fits) %.2f ms, ratio %.3f\n",
              whole * 1e3, whole / exports);
  benchmark::Shutdown();
  return 0;
}

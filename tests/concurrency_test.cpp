// Concurrent callers: 16 threads call every export at the same moment, each
// on records of its own, round after round, and every result must be
// bit-identical to the same call made alone. Run under ThreadSanitizer in CI
// (preset tsan), this also shows that the calls share no writable storage.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "DLL_TUKA.h"
#include "fix_scenarios.h"

namespace {

constexpr int kThreads = 16;
constexpr int kRounds = 4;

// The inputs of one run of every export: a two-satellite scenario with an
// emitter's measurements, and a single-satellite one.
struct Case {
  TwoStarScenario pair;
  TwoStarMeasurements pairMeasured;
  SingleStarScenario low;
  SingleStarMeasurements lowMeasured;
};

// Everything the exports write, kept as bytes for bitwise comparison.
struct Outputs {
  std::vector<unsigned char> bytes;

  template <class Record>
  void Append(const Record& record) {
    const auto* begin = reinterpret_cast<const unsigned char*>(&record);
    bytes.insert(bytes.end(), begin, begin + sizeof record);
  }

  void AppendLine(const SearchBox& box, LinePoint* points, std::int32_t count) {
    Append(box);
    Append(count);
    for (std::int32_t i = 0; i < count; ++i) Append(points[i]);
    freeBuff(points);
  }
};

// Sixteen cases whose emitters lie in different places, so that each gives
// lines and fixes of its own.
std::vector<Case> Cases() {
  std::vector<Case> cases;
  const TwoStarScenario pair = GeostationaryPair();
  const SingleStarScenario low = LowOrbitThreeEpochs();
  for (int k = 0; k < kThreads; ++k) {
    const GeoPoint pairEmitter{100.0 + 1.1 * k, 20.0 - 2.3 * k, 0.0};
    const GeoPoint lowEmitter{112.0 + 0.4 * k, 22.0 + 0.5 * k, 0.0};
    cases.push_back(
        {pair, MeasureTwoStar(pair, pairEmitter), low, MeasureSingleStar(low, lowEmitter)});
  }
  return cases;
}

Outputs CallEveryExport(const Case& c) {
  Outputs out;
  SearchBox box;
  LinePoint* points = nullptr;
  std::int32_t count = 0;
  TwoStar_SCX(&c.pair.sat1, &c.pair.sat2, &c.pair.station, &box, c.pairMeasured.tdoaTarget,
              c.pair.tdoaRef, &points, &count);
  out.AppendLine(box, points, count);
  TwoStar_PCX(&c.pair.sat1, &c.pair.sat2, &c.pair.station, &box, c.pairMeasured.fdoaTarget,
              c.pair.fdoaRef, c.pair.freqTarget, c.pair.freqRef, &points, &count);
  out.AppendLine(box, points, count);
  SingleStar_PCX(&c.low.s0, &c.low.s1, &box, c.lowMeasured.fdoa01, c.low.freq, &points, &count);
  out.AppendLine(box, points, count);
  FixResult result;
  TwoStarFix(c.pair, c.pairMeasured, box, result);
  out.Append(box);
  out.Append(result);
  SingleStarFix(c.low, c.lowMeasured, box, result);
  out.Append(box);
  out.Append(result);
  return out;
}

TEST(Concurrency, SixteenThreadsCallingEveryExportGetTheResultsOfSequentialCalls) {
  const std::vector<Case> cases = Cases();
  std::vector<Outputs> sequential;
  for (const Case& c : cases) sequential.push_back(CallEveryExport(c));

  // Thread t takes case (t + round) % kThreads in each round, so every case
  // runs on several threads and each round runs all of them at once.
  std::array<std::array<Outputs, kRounds>, kThreads> concurrent;
  std::atomic<int> waiting{kThreads};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // All threads start together.
      --waiting;
      while (waiting.load() > 0) std::this_thread::yield();
      for (int round = 0; round < kRounds; ++round) {
        // The case is copied: each thread reads and writes only its own
        // records.
        const Case mine = cases[(t + round) % kThreads];
        concurrent[t][round] = CallEveryExport(mine);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();

  for (int t = 0; t < kThreads; ++t) {
    for (int round = 0; round < kRounds; ++round) {
      const int k = (t + round) % kThreads;
      EXPECT_TRUE(concurrent[t][round].bytes == sequential[k].bytes)
          << "thread " << t << ", round " << round << ", case " << k;
    }
  }
  // The cases trace real lines (more than boxes and counts come back).
  for (const Outputs& out : sequential) {
    EXPECT_GT(out.bytes.size(), 3 * (sizeof(SearchBox) + sizeof(std::int32_t)) +
                                    2 * (sizeof(SearchBox) + sizeof(FixResult)) +
                                    100 * sizeof(LinePoint));
  }
}

}  // namespace

// The pool of threads kept for a run and the blocks of a loop over it:
// every index once, the first exception back to the caller, nested and
// concurrent calls served without deadlock, and a measurement on the pool
// the same to the bit as one on threads started for each loop.
#include "recordings/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

#include "recordings/difference_measurement.h"
#include "recordings/parallel_blocks.h"
#include "synthetic_pair.h"

namespace tuka_tool {
namespace {

// The blocks a loop ran, checked to cover [0, count) once each.
void ExpectEveryIndexOnce(std::size_t count, const Workers& workers) {
  std::vector<std::atomic<int>> hits(count);
  std::atomic<int> calls{0};
  ForEachBlock(count, workers, [&](std::size_t begin, std::size_t end) {
    EXPECT_LT(begin, end);
    ++calls;
    for (std::size_t i = begin; i < end; ++i) ++hits[i];
  });
  for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(hits[i].load(), 1) << i;
  EXPECT_EQ(calls.load() == 0, count == 0);
}

TEST(WorkerPool, EveryIndexInExactlyOneBlock) {
  for (const unsigned threads : {1u, 2u, 5u, 16u}) {
    WorkerPool pool(threads);
    EXPECT_EQ(pool.Size(), threads);
    for (const std::size_t count : {0u, 1u, 2u, 7u, 64u, 1001u}) {
      SCOPED_TRACE(testing::Message() << threads << " threads, count " << count);
      ExpectEveryIndexOnce(count, pool);
      ExpectEveryIndexOnce(count, threads);  // threads started for the call
    }
  }
  EXPECT_GE(WorkerPool(0).Size(), 1u);  // one per core
  ExpectEveryIndexOnce(100, 0u);
}

TEST(WorkerPool, ManyRunsInARowEachRunWhole) {
  // Short runs back to back: a worker late for one run must not take
  // another's indices or miss them.
  WorkerPool pool(4);
  std::vector<int> sums(2000);
  for (std::size_t run = 0; run < sums.size(); ++run) {
    std::atomic<int> sum{0};
    ForEachBlock(run % 9, pool, [&](std::size_t begin, std::size_t end) {
      for (std::size_t i = begin; i < end; ++i) sum += static_cast<int>(i) + 1;
    });
    sums[run] = sum.load();
  }
  for (std::size_t run = 0; run < sums.size(); ++run) {
    const int n = static_cast<int>(run % 9);
    ASSERT_EQ(sums[run], n * (n + 1) / 2) << run;
  }
}

TEST(WorkerPool, RethrowsTheFirstExceptionAndStaysUsable) {
  WorkerPool pool(4);
  for (const Workers& workers : {Workers(pool), Workers(4u), Workers(1u)}) {
    EXPECT_THROW(ForEachBlock(100, workers,
                              [](std::size_t begin, std::size_t end) {
                                if (begin <= 50 && 50 < end) throw std::runtime_error("block 50");
                              }),
                 std::runtime_error);
    // Every block failing: one exception comes back, none escapes a worker.
    try {
      ForEachBlock(100, workers, [](std::size_t, std::size_t) { throw std::logic_error("all"); });
      ADD_FAILURE() << "no exception";
    } catch (const std::logic_error& e) {
      EXPECT_STREQ(e.what(), "all");
    }
    ExpectEveryIndexOnce(100, workers);
  }
}

TEST(WorkerPool, NestedAndConcurrentCallsRunInTheCaller) {
  WorkerPool pool(4);
  // A loop inside a block of the same pool.
  std::vector<std::atomic<int>> hits(20 * 30);
  ForEachBlock(20, pool, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i)
      ForEachBlock(30, pool, [&](std::size_t b, std::size_t e) {
        for (std::size_t j = b; j < e; ++j) ++hits[i * 30 + j];
      });
  });
  for (std::size_t k = 0; k < hits.size(); ++k) ASSERT_EQ(hits[k].load(), 1) << k;
  // Two threads sharing the pool: one has it, the other runs in itself.
  std::vector<std::thread> callers;
  std::atomic<long> total{0};
  for (int c = 0; c < 3; ++c)
    callers.emplace_back([&] {
      for (int run = 0; run < 200; ++run)
        ForEachBlock(50, pool, [&](std::size_t begin, std::size_t end) {
          total += static_cast<long>(end - begin);
        });
    });
  for (std::thread& t : callers) t.join();
  EXPECT_EQ(total.load(), 3 * 200 * 50);
}

// The measurement's bits do not depend on whether its loops run on the
// run's pool or on threads started for each, nor on how many there are
// (beyond one, which takes the long FFTs whole).
TEST(WorkerPool, AMeasurementIsTheSameToTheBitOnThePool) {
  PairSetup setup;
  setup.delay_s = 123.37e-6;
  setup.doppler_hz = 41.3;
  const SignalPair pair = MakeSignalPair(setup);
  const auto measure = [&](Workers workers) {
    const DifferenceRequest request{"a", "b", 300e-6, 100.0, workers, 0.5};
    return MeasureDifference(pair.first, pair.second, request);
  };
  const DifferenceMeasurement reference = measure(3u);
  ASSERT_GE(reference.refine_fft_size, std::size_t{1} << 16);  // the four-step split runs
  WorkerPool two(2), many(7);
  for (const Workers& workers : {Workers(two), Workers(many), Workers(8u)}) {
    const DifferenceMeasurement m = measure(workers);
    SCOPED_TRACE(workers.Count());
    for (const auto& [got, want] : {std::pair{m.tdoa_s, reference.tdoa_s},
                                    {m.fdoa_hz, reference.fdoa_hz},
                                    {m.fdoa_rate_hz_s, reference.fdoa_rate_hz_s},
                                    {m.bounds.sigma_delay_s, reference.bounds.sigma_delay_s},
                                    {m.bounds.sigma_doppler_hz, reference.bounds.sigma_doppler_hz},
                                    {m.correlation, reference.correlation}})
      EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << got << " " << want;
    EXPECT_EQ(m.surface.lag_profile, reference.surface.lag_profile);
  }
}

}  // namespace
}  // namespace tuka_tool

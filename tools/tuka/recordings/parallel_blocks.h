// Splitting a loop over the cores for the signal processing of long
// recordings (the worker pool of the Monte Carlo runs sits above this
// folder's rank).
#pragma once

#include <cstddef>
#include <functional>

#include "recordings/worker_pool.h"

namespace tuka_tool {

// The threads a loop runs on: a pool kept for the whole run (which must
// outlive this), or a count of threads started for each loop (0: one per
// core). A count converts implicitly, so that code passing one still works.
struct Workers {
  Workers(unsigned threads = 1) : threads(threads) {}  // NOLINT: implicit by design
  Workers(WorkerPool& pool) : pool(&pool) {}           // NOLINT: implicit by design
  // The workers a loop may use: the pool's, or the count (all cores for 0).
  unsigned Count() const;

  WorkerPool* pool = nullptr;
  unsigned threads = 1;  // when there is no pool
};

// Runs work(begin, end) over consecutive blocks covering [0, count), each
// index in exactly one block, on the workers; returns when all are done,
// rethrowing the first exception (blocks not yet started then do not
// start). The blocks depend on the number of workers only: work whose
// result must not depend on it keeps each index's work independent, or
// fixed chunks of its own. Called from inside a block of the same pool, the
// blocks run one after another in the calling thread.
void ForEachBlock(std::size_t count, WorkerPool& pool,
                  const std::function<void(std::size_t begin, std::size_t end)>& work);
void ForEachBlock(std::size_t count, const Workers& workers,
                  const std::function<void(std::size_t begin, std::size_t end)>& work);
// On up to `threads` threads started for this call (0: one per core).
void ForEachBlock(std::size_t count, unsigned threads,
                  const std::function<void(std::size_t begin, std::size_t end)>& work);

}  // namespace tuka_tool

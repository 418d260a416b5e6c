/*
 * Cuts an index range into consecutive blocks and hands them to a worker pool, either the caller's
 * or one made for the call. A loop with one worker or one block skips the pool and runs directly
 * in the calling thread.
 */
#include "recordings/parallel_blocks.h"

#include <algorithm>
#include <thread>

namespace tuka_tool {

namespace {

// Blocks per worker: a worker slowed by the machine's other load then
// holds up the loop by a quarter of its share, not all of it.
constexpr std::size_t kBlocksPerWorker = 4;

unsigned ThreadsFor(unsigned threads) {
  // hardware_concurrency may return 0 when the number of cores is unknown; the max keeps at least
  // one thread.
  return threads != 0 ? threads : std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

unsigned Workers::Count() const { return pool != nullptr ? pool->Size() : ThreadsFor(threads); }

void ForEachBlock(std::size_t count, WorkerPool& pool,
                  const std::function<void(std::size_t begin, std::size_t end)>& work) {
  if (count == 0) return;
  const std::size_t blocks =
      pool.Size() == 1 ? 1 : std::min<std::size_t>(count, kBlocksPerWorker * pool.Size());
  if (blocks == 1) return work(0, count);
  // Rounding down makes each block end where the next begins: 10 indices on 2 workers give 8
  // blocks with bounds 0, 1, 2, 3, 5, 6, 7, 8, 10. There are no more blocks than indices, so none
  // is empty.
  pool.Run(blocks, [&](std::size_t b) { work(count * b / blocks, count * (b + 1) / blocks); });
}

void ForEachBlock(std::size_t count, const Workers& workers,
                  const std::function<void(std::size_t begin, std::size_t end)>& work) {
  if (workers.pool != nullptr) return ForEachBlock(count, *workers.pool, work);
  ForEachBlock(count, workers.threads, work);
}

void ForEachBlock(std::size_t count, unsigned threads,
                  const std::function<void(std::size_t begin, std::size_t end)>& work) {
  if (count == 0) return;
  const std::size_t workers = std::min<std::size_t>(ThreadsFor(threads), count);
  if (workers == 1) return work(0, count);
  WorkerPool pool(static_cast<unsigned>(workers));
  ForEachBlock(count, pool, work);
}

}  // namespace tuka_tool

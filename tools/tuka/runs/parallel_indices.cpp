/*
 * Spreads indices over threads through one shared counter, while the calling thread reports
 * progress, then joins the workers and passes on a failure.
 */
#include "runs/parallel_indices.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace tuka_tool {

void ForEachIndexInParallel(std::size_t count, unsigned threads,
                            const std::function<void(std::size_t index)>& work,
                            const std::function<void(std::size_t done)>& progress) {
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> done{0};
  std::atomic<bool> failed{false};
  std::exception_ptr failure;  // the first failure, written once under failureMutex
  std::mutex failureMutex;
  const auto worker = [&] {
    try {
      // Each next++ hands out an index once. After a failure, an index already taken here is
      // dropped without being worked, so done can end below count.
      for (std::size_t i = next++; i < count && !failed; i = next++) {
        work(i);
        ++done;
      }
    } catch (...) {
      const std::lock_guard<std::mutex> lock(failureMutex);
      if (!failure) failure = std::current_exception();
      failed = true;
    }
  };
  std::vector<std::thread> workers;
  // Zero threads or a zero count still start one worker; with no indices it leaves at once.
  const std::size_t workerCount = std::max<std::size_t>(1, std::min<std::size_t>(threads, count));
  for (std::size_t t = 0; t < workerCount; ++t) workers.emplace_back(worker);
  if (progress) {
    while (done < count && !failed) {
      progress(done);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  for (std::thread& w : workers) w.join();
  // Read without the mutex because every worker that could write it has been joined.
  if (failure) std::rethrow_exception(failure);
  if (progress) progress(done);
}

}  // namespace tuka_tool

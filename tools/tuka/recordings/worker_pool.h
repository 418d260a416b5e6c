// Threads kept for a whole run of the signal processing, so that the many
// short parallel loops of a measurement do not each start and join threads
// of their own. A command makes one and passes it down; it is not shared
// through any global.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tuka_tool {

class WorkerPool {
 public:
  // `threads` workers in all (0: one per core), the calling thread of Run
  // being one of them: threads - 1 are started here and joined by the
  // destructor.
  explicit WorkerPool(unsigned threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // The workers, the calling thread counted.
  unsigned Size() const { return static_cast<unsigned>(threads_.size()) + 1; }

  // Runs task(i) for every i < tasks, each worker taking the next index not
  // yet taken, and returns when all have run. The first exception thrown
  // stops the workers from taking further indices and is rethrown here once
  // those running have finished. A call made while the pool runs another
  // (from inside a task, or from another thread) runs its tasks in the
  // calling thread, in order.
  void Run(std::size_t tasks, const std::function<void(std::size_t)>& task);

 private:
  void Serve();
  void Stop();
  void TakeTasks(const std::function<void(std::size_t)>& task, std::size_t tasks);

  std::vector<std::thread> threads_;
  std::atomic<bool> busy_{false};  // a Run is in progress
  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  // The run in progress, guarded by mutex_ (next_ and failed_ are read
  // without it while tasks are taken).
  const std::function<void(std::size_t)>* task_ = nullptr;
  std::size_t tasks_ = 0;
  std::size_t round_ = 0;   // counts the runs, so that a worker joins each once
  std::size_t wanted_ = 0;  // workers that may join this run
  std::size_t joined_ = 0;  // workers that joined it
  std::size_t inside_ = 0;  // workers taking its tasks
  bool stopping_ = false;
  std::atomic<std::size_t> next_{0};
  std::atomic<bool> failed_{false};
  std::exception_ptr failure_;
};

}  // namespace tuka_tool

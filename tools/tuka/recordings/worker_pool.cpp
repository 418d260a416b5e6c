/*
 * Runs index loops on threads that sleep between loops. Run publishes a loop under mutex_ and
 * raises round_; Serve wakes, joins while places remain and calls TakeTasks, where caller and
 * workers draw indices from one atomic counter. Run then waits for inside_ to reach zero, because
 * task_ points at the caller's function object.
 */
#include "recordings/worker_pool.h"

#include <algorithm>

namespace tuka_tool {

WorkerPool::WorkerPool(unsigned threads) {
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  // A throwing constructor skips the destructor, and destroying a joinable std::thread terminates
  // the process.
  try {
    // Counts from 1 for the calling thread: threads = 4 starts three.
    for (unsigned t = 1; t < threads; ++t) threads_.emplace_back([this] { Serve(); });
  } catch (...) {
    Stop();  // joins those started
    throw;
  }
}

WorkerPool::~WorkerPool() { Stop(); }

void WorkerPool::Stop() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& thread : threads_)
    if (thread.joinable()) thread.join();
}

void WorkerPool::TakeTasks(const std::function<void(std::size_t)>& task, std::size_t tasks) {
  while (!failed_.load(std::memory_order_relaxed)) {
    // Each index goes to one thread; the counter may run past tasks.
    const std::size_t i = next_.fetch_add(1, std::memory_order_relaxed);
    if (i >= tasks) return;
    try {
      task(i);
    } catch (...) {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (!failure_) failure_ = std::current_exception();
      failed_.store(true, std::memory_order_relaxed);
    }
  }
}

void WorkerPool::Serve() {
  std::size_t seen = 0;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || round_ != seen; });
    if (stopping_) return;
    seen = round_;
    // Woken after that run had ended, or not needed for it.
    if (task_ == nullptr || joined_ >= wanted_) continue;
    ++joined_;
    const std::function<void(std::size_t)>& task = *task_;
    const std::size_t tasks = tasks_;
    // Counted before unlocking, so that Run cannot see zero while this worker still holds the
    // task.
    ++inside_;
    lock.unlock();
    TakeTasks(task, tasks);
    lock.lock();
    if (--inside_ == 0) finished_.notify_all();
  }
}

void WorkerPool::Run(std::size_t tasks, const std::function<void(std::size_t)>& task) {
  // The exchange comes last, so a call settled by the earlier tests leaves busy_ untouched.
  if (threads_.empty() || tasks <= 1 || busy_.exchange(true)) {
    for (std::size_t i = 0; i < tasks; ++i) task(i);
    return;
  }
  // Enough workers for the tasks the caller does not take.
  const std::size_t wanted = std::min(tasks - 1, threads_.size());
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    task_ = &task;
    tasks_ = tasks;
    next_.store(0, std::memory_order_relaxed);
    failed_.store(false, std::memory_order_relaxed);
    failure_ = nullptr;
    wanted_ = wanted;
    joined_ = 0;
    ++round_;
  }
  if (wanted == threads_.size())
    wake_.notify_all();
  else
    for (std::size_t w = 0; w < wanted; ++w) wake_.notify_one();
  TakeTasks(task, tasks);
  std::exception_ptr failure;
  {
    // Every index is taken by now; those taken by workers have run once
    // none is inside.
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [&] { return inside_ == 0; });
    // A worker waking late finds null and waits again instead of following a stale pointer.
    task_ = nullptr;
    failure = failure_;
    failure_ = nullptr;
  }
  busy_.store(false);
  if (failure) std::rethrow_exception(failure);
}

}  // namespace tuka_tool

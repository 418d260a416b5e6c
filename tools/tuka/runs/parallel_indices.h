// The tool's worker pool for many independent fixes: the library keeps no
// state, so each worker calls it on records of its own.
#pragma once

#include <cstddef>
#include <functional>

namespace tuka_tool {

// Runs work(i) for every i < count on `threads` worker threads (at least
// one, at most count), each taking the next index that no worker has taken.
// While they run, the calling thread calls progress(done) every 100 ms, and
// once more at the end. The first exception thrown by work stops the workers
// from taking further indices and is rethrown here once all have stopped.
// Results written by index are therefore the same for any thread count.
void ForEachIndexInParallel(std::size_t count, unsigned threads,
                            const std::function<void(std::size_t index)>& work,
                            const std::function<void(std::size_t done)>& progress = {});

}  // namespace tuka_tool

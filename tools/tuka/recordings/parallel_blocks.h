// Splitting a loop over the cores for the signal processing of long
// recordings (the worker pool of the Monte Carlo runs sits above this
// folder's rank).
#pragma once

#include <cstddef>
#include <functional>

namespace tuka_tool {

// Runs work(begin, end) over consecutive blocks covering [0, count) on up to
// `threads` threads (0: one per core); returns when all are done, rethrowing
// the first exception. Each index is in exactly one block.
void ForEachBlock(std::size_t count, unsigned threads,
                  const std::function<void(std::size_t begin, std::size_t end)>& work);

}  // namespace tuka_tool

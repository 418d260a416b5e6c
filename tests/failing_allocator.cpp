/*
 * Routes the scalar and array forms of operator new and delete through one Allocate and one
 * Release, built on malloc and free. A successful Allocate raises both counters while Release
 * lowers just the live one, so a test can compare that count before and after to see what is still
 * held. The countdown set by FailAllocation makes Allocate return null, which the throwing forms
 * turn into std::bad_alloc and the nothrow forms pass on.
 */
#include "failing_allocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace failing_allocator {

namespace {

std::atomic<std::int64_t> live{0};
std::atomic<std::int64_t> made{0};
// Allocations still to go before the one that fails; 0 when none is to fail.
std::atomic<std::int64_t> untilFailure{0};
std::atomic<bool> failed{false};

void* Allocate(std::size_t size) {
  // With 2 pending, one call lowers it to 1 and allocates, the next reaches 0 and fails; at 0 the
  // left test skips the countdown.
  if (untilFailure.load() > 0 && --untilFailure == 0) {
    failed = true;
    return nullptr;
  }
  // malloc(0) may return null, which would look like a failure here.
  void* memory = std::malloc(size == 0 ? 1 : size);
  if (memory != nullptr) {
    ++live;
    ++made;
  }
  return memory;
}

void Release(void* memory) {
  if (memory != nullptr) {
    --live;
    std::free(memory);
  }
}

}  // namespace

std::int64_t LiveAllocations() { return live.load(); }

std::int64_t Allocations() { return made.load(); }

void FailAllocation(std::int64_t nth) {
  failed = false;
  untilFailure = nth;
}

bool FailureHappened() { return failed.load(); }

}  // namespace failing_allocator

void* operator new(std::size_t size) {
  void* memory = failing_allocator::Allocate(size);
  if (memory == nullptr) throw std::bad_alloc();
  return memory;
}

void* operator new[](std::size_t size) {
  void* memory = failing_allocator::Allocate(size);
  if (memory == nullptr) throw std::bad_alloc();
  return memory;
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return failing_allocator::Allocate(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return failing_allocator::Allocate(size);
}

void operator delete(void* memory) noexcept { failing_allocator::Release(memory); }
void operator delete[](void* memory) noexcept { failing_allocator::Release(memory); }
void operator delete(void* memory, std::size_t) noexcept { failing_allocator::Release(memory); }
void operator delete[](void* memory, std::size_t) noexcept { failing_allocator::Release(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept {
  failing_allocator::Release(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
  failing_allocator::Release(memory);
}

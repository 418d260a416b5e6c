// A replacement of the global operator new and delete for the out-of-memory
// test executable: it counts allocations and can be told to fail one of
// them. Linked into that executable only, never into the library.
#pragma once

#include <cstdint>

namespace failing_allocator {

// Allocations made through operator new and not yet released.
std::int64_t LiveAllocations();

// Allocations made through operator new so far.
std::int64_t Allocations();

// Makes the nth allocation from now (1 for the next one) throw
// std::bad_alloc, once; 0 cancels a pending failure.
void FailAllocation(std::int64_t nth);

// True when the failure asked for last has happened.
bool FailureHappened();

}  // namespace failing_allocator

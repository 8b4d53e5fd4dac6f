#pragma once
// Counts heap allocations (every global operator new) between start and stop, for the tests that
// check a warm frame allocates nothing. The sanitizer build has its own allocator, which a
// replacement would fight: there nothing is counted and counted() is false.
namespace md::test {

bool allocationsCounted();
void startCountingAllocations();
long stopCountingAllocations();  // allocations since the start

}  // namespace md::test

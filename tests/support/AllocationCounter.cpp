/*
 * Replaces the global operator new and delete with malloc and free, adding to a shared atomic
 * count while a flag is set. Under the address sanitizer the replacements are left out and the
 * count stays at 0.
 */
#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

#if defined(__SANITIZE_ADDRESS__)
#define MD_COUNT_ALLOCATIONS 0
#else
#define MD_COUNT_ALLOCATIONS 1
void* operator new(std::size_t n) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1);
    // malloc(0) may return null, which would be taken for exhausted memory, so an empty request
    // asks for one byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#endif

namespace md::test {

bool allocationsCounted() {
    return MD_COUNT_ALLOCATIONS != 0;
}

void startCountingAllocations() {
    // Zeroed before the flag is set, so an allocation on another thread is not counted and then
    // wiped.
    allocations = 0;
    counting = true;
}

long stopCountingAllocations() {
    counting = false;
    return allocations.load();
}

}  // namespace md::test

/*
 * Hands out raw blocks and takes them back, rounding small sizes up to a 16-byte class with its
 * own free list. allocate() pops that list and asks the system when it is empty; release() pushes
 * the block back until the class reaches its idle limit. Both work out the class from the byte
 * count, so a block must be released with the size it was requested with.
 */
#include "engine/core/Pool.h"

#include <new>

namespace md::pool {
namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = 64;  // 16 .. 1024 bytes
// A class keeps at most this many idle bytes; what a burst frees beyond that goes back.
constexpr std::size_t kIdleBytesPerClass = std::size_t{1} << 20;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooling = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooling = false;
#else
constexpr bool kPooling = true;
#endif
#else
constexpr bool kPooling = true;
#endif

// The link is stored inside the idle block itself, so the lists need no nodes of their own.
struct FreeBlock {
    FreeBlock* next;
};

struct Lists {
    FreeBlock* head[kClasses] = {};
    std::size_t count[kClasses] = {};
};

// Never destroyed: objects are still released during static teardown.
Lists& lists() {
    thread_local Lists* l = new Lists();
    return *l;
}

std::size_t classOf(std::size_t bytes) {
    // 1 to 16 bytes give 0, 17 gives 1, 1024 gives 63, and 1025 gives 64, which is past the last
    // list.
    return (bytes + kGrain - 1) / kGrain - 1;
}

}  // namespace

void* allocate(std::size_t bytes) {
    if (bytes == 0) bytes = 1;
    const std::size_t k = classOf(bytes);
    if (!kPooling || k >= kClasses) return ::operator new(bytes);
    Lists& l = lists();
    if (FreeBlock* b = l.head[k]) {
        l.head[k] = b->next;
        --l.count[k];
        return b;
    }
    // Allocates the full class size, because the block may later serve a larger request of the
    // same class: 20 bytes get 32.
    return ::operator new((k + 1) * kGrain);
}

void release(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    if (bytes == 0) bytes = 1;
    const std::size_t k = classOf(bytes);
    if (!kPooling || k >= kClasses) {
        ::operator delete(block);
        return;
    }
    Lists& l = lists();
    // The limit comes to 65536 idle blocks of 16 bytes, or 1024 blocks of 1024.
    if (l.count[k] * (k + 1) * kGrain >= kIdleBytesPerClass) {
        ::operator delete(block);
        return;
    }
    auto* b = static_cast<FreeBlock*>(block);
    b->next = l.head[k];
    l.head[k] = b;
    ++l.count[k];
}

std::size_t idleBlocks() {
    const Lists& l = lists();
    std::size_t n = 0;
    for (std::size_t c : l.count) n += c;
    return n;
}

}  // namespace md::pool

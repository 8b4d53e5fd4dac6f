#pragma once
// Recycled memory for what the world makes and unmakes all the time: objects, components and
// routine frames. Blocks are kept in free lists by size class (multiples of 16 bytes up to 1 KiB)
// and handed out again, so a stream of spawns and destroys stops reaching the system allocator
// once it has run for a while. Larger blocks go straight to the system. Each thread has its own
// lists. In the sanitizer build everything goes to the system, so that a use after destruction
// is still caught there.
#include <cstddef>
#include <string>
#include <vector>

namespace md::pool {

void* allocate(std::size_t bytes);
void release(void* block, std::size_t bytes) noexcept;

// Blocks currently waiting in the free lists (all sizes), for tests and the bench.
std::size_t idleBlocks();

// Keeps emptied containers and strings so that their buffers serve the next object. Only the
// capacity travels: a taken container is always empty, a taken string always "".
template <class T>
class Spares {
  public:
    T take() {
        if (items_.empty()) return T();
        T t = std::move(items_.back());
        items_.pop_back();
        return t;
    }
    void give(T&& t) {
        t.clear();
        if (t.capacity() == 0 || items_.size() >= kLimit) return;
        items_.push_back(std::move(t));
    }

  private:
    static constexpr std::size_t kLimit = 4096;
    std::vector<T> items_;
};

// An emptied container borrowed from a Spares for one piece of work, given back at the end.
template <class T>
class Borrowed {
  public:
    explicit Borrowed(Spares<T>& from) : from_(from), item_(from.take()) {}
    ~Borrowed() { from_.give(std::move(item_)); }
    Borrowed(const Borrowed&) = delete;
    Borrowed& operator=(const Borrowed&) = delete;
    T& operator*() { return item_; }
    T* operator->() { return &item_; }

  private:
    Spares<T>& from_;
    T item_;
};

}  // namespace md::pool

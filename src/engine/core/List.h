#pragma once
// An ordered list that keeps the bookkeeping of the generic list the save file carries: a backing
// array whose length is the capacity (grown 0 -> 4 -> 8 -> 16 ... when an add finds it full), a
// count, and a change counter bumped by every change. The profile's lists are written with all
// three, so a list read from disk, changed by the game and written back has the same capacity and
// version as the runtime that first wrote it would give it.
//
// Out-of-range indices are not fatal: reads give a default value, changes are skipped, and each
// case logs one error line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace md {

namespace detail {
void reportListMisuse(const char* operation, std::size_t index, std::size_t size);
}

template <typename T>
class List {
  public:
    // Capacities travel as Int32 in the save file; growth stops at the largest array length the
    // original runtime allows.
    static constexpr std::size_t kMaxCapacity = 0x7FFFFFC7;
    static constexpr std::size_t kDefaultCapacity = 4;

    List() = default;
    explicit List(std::size_t capacity) : items_(std::min(capacity, kMaxCapacity)) {}

    // Restores a list as stored: `items` is the whole backing array (its length is the capacity,
    // entries past `size` are kept as they are), `size` the count and `version` the counter.
    // A size past the array is cut to the array's length (and logged).
    List(std::vector<T> items, std::size_t size, std::int32_t version)
        : items_(std::move(items)), size_(size), version_(version) {
        if (size_ > items_.size()) {
            detail::reportListMisuse("restore", size_, items_.size());
            size_ = items_.size();
        }
    }

    // A list holding exactly these items: capacity = count, version 0 (a list copied from a
    // collection).
    static List fromItems(std::vector<T> items) {
        std::size_t n = items.size();
        return List(std::move(items), n, 0);
    }

    std::size_t size() const { return size_; }
    std::size_t capacity() const { return items_.size(); }
    std::int32_t version() const { return version_; }
    bool empty() const { return size_ == 0; }

    // The whole backing array, capacity long; what the save file stores as `_items`.
    const std::vector<T>& backingItems() const { return items_; }

    const T& operator[](std::size_t index) const {
        if (index >= size_) {
            detail::reportListMisuse("read", index, size_);
            static const T fallback{};
            return fallback;
        }
        return items_[index];
    }

    // Element assignment; counts as a change even when the value is the same.
    bool set(std::size_t index, T value) {
        if (index >= size_) {
            detail::reportListMisuse("set", index, size_);
            return false;
        }
        items_[index] = std::move(value);
        bump();
        return true;
    }

    const T* begin() const { return items_.data(); }
    const T* end() const { return items_.data() + size_; }

    void add(T value) {
        if (size_ == items_.size() && !grow(size_ + 1)) return;
        items_[size_++] = std::move(value);
        bump();
    }

    bool insert(std::size_t index, T value) {
        if (index > size_) {
            detail::reportListMisuse("insert", index, size_);
            return false;
        }
        if (size_ == items_.size() && !grow(size_ + 1)) return false;
        std::move_backward(items_.begin() + index, items_.begin() + size_,
                           items_.begin() + size_ + 1);
        items_[index] = std::move(value);
        ++size_;
        bump();
        return true;
    }

    bool removeAt(std::size_t index) {
        if (index >= size_) {
            detail::reportListMisuse("removeAt", index, size_);
            return false;
        }
        --size_;
        std::move(items_.begin() + index + 1, items_.begin() + size_ + 1, items_.begin() + index);
        // The vacated slot goes back to the default so the stored tail stays zero.
        items_[size_] = T{};
        bump();
        return true;
    }

    // Removes the first equal item; false (and no change) when there is none.
    bool remove(const T& value) {
        std::ptrdiff_t at = indexOf(value);
        return at >= 0 && removeAt(static_cast<std::size_t>(at));
    }

    // Empties the list but keeps its capacity. Always a change, even on an empty list.
    void clear() {
        std::fill(items_.begin(), items_.begin() + size_, T{});
        size_ = 0;
        bump();
    }

    std::ptrdiff_t indexOf(const T& value) const {
        auto it = std::find(begin(), end(), value);
        return it == end() ? -1 : it - begin();
    }
    bool contains(const T& value) const { return indexOf(value) >= 0; }

    // Changes the capacity without counting as a change; never below the count.
    bool setCapacity(std::size_t capacity) {
        if (capacity < size_ || capacity > kMaxCapacity) {
            detail::reportListMisuse("setCapacity", capacity, size_);
            return false;
        }
        if (capacity != items_.size()) reallocate(capacity);
        return true;
    }

    bool operator==(const List& other) const = default;

  private:
    void bump() {
        // The stored counter is an Int32 that wraps around.
        version_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(version_) + 1u);
    }

    bool grow(std::size_t minimum) {
        if (minimum > kMaxCapacity) {
            detail::reportListMisuse("grow", minimum, size_);
            return false;
        }
        std::size_t next = items_.empty() ? kDefaultCapacity : items_.size() * 2;
        if (next > kMaxCapacity) next = kMaxCapacity;
        if (next < minimum) next = minimum;
        reallocate(next);
        return true;
    }

    // Only the first size items move to the new array; the rest of it is default values.
    void reallocate(std::size_t capacity) {
        std::vector<T> next(capacity);
        std::move(items_.begin(), items_.begin() + size_, next.begin());
        items_ = std::move(next);
    }

    std::vector<T> items_;
    std::size_t size_ = 0;
    std::int32_t version_ = 0;
};

}  // namespace md

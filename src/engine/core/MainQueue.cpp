/*
 * Holds callbacks with their due times in one mutex-guarded list until pump() runs them on its
 * caller's thread. post() measures a delay from the time given to the latest pump(), so the clock
 * moves only when pump() is called and stands at 0 before the first.
 */
#include "engine/core/MainQueue.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <vector>

namespace md::MainQueue {
namespace {

struct Item {
    double due;
    std::uint64_t order;
    std::function<void()> fn;
};

struct State {
    std::mutex mutex;
    std::vector<Item> items;
    std::uint64_t nextOrder = 0;
    double now = 0;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void post(std::function<void()> fn, double delaySeconds) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // Posted at clock 10 with a delay of 2.5, an item falls due at 12.5; a negative delay counts
    // as 0.
    s.items.push_back(
        {s.now + (delaySeconds > 0 ? delaySeconds : 0), s.nextOrder++, std::move(fn)});
}

void pump(double nowSeconds) {
    State& s = state();
    std::vector<Item> due;
    {
        std::lock_guard lock(s.mutex);
        s.now = nowSeconds;
        // Most frames have nothing due: leave without touching the allocator.
        if (std::none_of(s.items.begin(), s.items.end(),
                         [&](const Item& i) { return i.due <= nowSeconds; }))
            return;
        auto split = std::stable_partition(s.items.begin(), s.items.end(),
                                           [&](const Item& i) { return i.due > nowSeconds; });
        due.assign(std::make_move_iterator(split), std::make_move_iterator(s.items.end()));
        s.items.erase(split, s.items.end());
    }
    // Order numbers are unique, so std::sort, though not stable, has no ties left to shuffle.
    std::sort(due.begin(), due.end(), [](const Item& a, const Item& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    // Run without the lock, so a callback may call post() or clear(); clear() no longer reaches
    // the items already taken out.
    for (auto& item : due) item.fn();
}

double now() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.now;
}

int pending() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return static_cast<int>(s.items.size());
}

void clear() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.items.clear();
}

}  // namespace md::MainQueue

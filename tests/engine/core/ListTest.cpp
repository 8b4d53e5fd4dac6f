/*
 * Pins the list's observable bookkeeping: its items, the backing array with the unused tail, the
 * capacity and a version counter that moves with each change. The tests compare the whole backing
 * array, because the tail past the count is part of the expected state. Lists are built empty,
 * from items, or from a stored array with its count and version, which lets a test start from a
 * chosen state.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

#include "engine/core/List.h"
#include "engine/core/Log.h"

using md::List;

namespace {

// Returns the full array, tail included, where iterating the list would stop at the count.
std::vector<int> backing(const List<int>& l) {
    return l.backingItems();
}

}  // namespace

TEST(List, AddGrowsTheCapacityFromFourByDoublingAndCountsEveryAdd) {
    List<int> l;
    EXPECT_EQ(l.capacity(), 0u);
    std::vector<std::size_t> capacities;
    // The array grows only when an add finds it full, so the capacity jumps at the 5th, 9th and
    // 17th add.
    for (int i = 1; i <= 17; ++i) {
        l.add(i * 10);
        capacities.push_back(l.capacity());
    }
    std::vector<std::size_t> expected = {4,  4,  4,  4,  8,  8,  8,  8, 16,
                                         16, 16, 16, 16, 16, 16, 16, 32};
    EXPECT_EQ(capacities, expected);
    EXPECT_EQ(l.size(), 17u);
    EXPECT_EQ(l.version(), 17);
    EXPECT_EQ(l[16], 170);
    // Iteration covers the items, not the zero tail of the backing array.
    std::vector<int> seen(l.begin(), l.end());
    EXPECT_EQ(seen.size(), 17u);
    EXPECT_EQ(backing(l).size(), 32u);
    EXPECT_EQ(backing(l)[17], 0);

    // A list made with a capacity grows by doubling that capacity.
    List<int> sized(3);
    // The fourth add finds three slots full and doubles them to six.
    for (int i = 0; i < 4; ++i) sized.add(i);
    EXPECT_EQ(sized.capacity(), 6u);
}

TEST(List, EveryChangeBumpsTheVersionAndKeepsTheTailZero) {
    struct Case {
        const char* name;
        // Returns true when the call answered as expected, so the case for a missing item negates
        // the result of remove.
        std::function<bool(List<int>&)> change;
        // The expected whole array, so slots freed by a removal or a clear must read zero.
        std::vector<int> backing;
        std::size_t size;
        int versionDelta;
    };
    // Each case starts from [1 2 3] in a backing array of 4 with version 10.
    const std::vector<Case> cases = {
        {"set", [](List<int>& l) { return l.set(1, 9); }, {1, 9, 3, 0}, 3, 1},
        {"set to the same value", [](List<int>& l) { return l.set(1, 2); }, {1, 2, 3, 0}, 3, 1},
        {"add into spare room",
         [](List<int>& l) {
             l.add(4);
             return true;
         },
         {1, 2, 3, 4},
         4,
         1},
        {"insert at the front", [](List<int>& l) { return l.insert(0, 7); }, {7, 1, 2, 3}, 4, 1},
        {"insert at the end", [](List<int>& l) { return l.insert(3, 7); }, {1, 2, 3, 7}, 4, 1},
        {"removeAt", [](List<int>& l) { return l.removeAt(0); }, {2, 3, 0, 0}, 2, 1},
        {"remove found", [](List<int>& l) { return l.remove(2); }, {1, 3, 0, 0}, 2, 1},
        {"remove not found", [](List<int>& l) { return !l.remove(42); }, {1, 2, 3, 0}, 3, 0},
        {"clear",
         [](List<int>& l) {
             l.clear();
             return true;
         },
         {0, 0, 0, 0},
         0,
         1},
        {"capacity change is no change",
         [](List<int>& l) { return l.setCapacity(6); },
         {1, 2, 3, 0, 0, 0},
         3,
         0},
    };
    for (const Case& c : cases) {
        // The arguments are the backing array, the count of items in use and the starting version.
        List<int> l({1, 2, 3, 0}, 3, 10);
        EXPECT_TRUE(c.change(l)) << c.name;
        EXPECT_EQ(backing(l), c.backing) << c.name;
        EXPECT_EQ(l.size(), c.size) << c.name;
        EXPECT_EQ(l.version(), 10 + c.versionDelta) << c.name;
    }

    List<int> empty;
    empty.clear();
    EXPECT_EQ(empty.version(), 1) << "clearing an empty list still counts";
}

// fromItems leaves no spare slot, so the insert doubles the capacity from 3 to 6. The growth and
// the insert together count as one change.
TEST(List, InsertIntoAFullListGrowsItFirst) {
    auto l = List<int>::fromItems({1, 2, 3});
    EXPECT_EQ(l.capacity(), 3u);
    EXPECT_EQ(l.version(), 0);
    EXPECT_TRUE(l.insert(1, 5));
    EXPECT_EQ(backing(l), (std::vector<int>{1, 5, 2, 3, 0, 0}));
    EXPECT_EQ(l.version(), 1);
}

// Four refused changes and one read past the count make the five logged errors. The limit is the
// count of 2, not the array's 4 slots; an insert may go at index 2 but not 3, and the capacity may
// not drop below the count.
TEST(List, OutOfRangeUseLogsAndChangesNothing) {
    List<int> l({1, 2, 0, 0}, 2, 5);
    int errors = md::Log::errorCount();
    EXPECT_FALSE(l.set(2, 9));
    EXPECT_FALSE(l.removeAt(2));
    EXPECT_FALSE(l.insert(3, 9));
    EXPECT_FALSE(l.setCapacity(1));
    EXPECT_EQ(l[2], 0) << "a read past the count gives the default, not the stored tail";
    EXPECT_EQ(md::Log::errorCount() - errors, 5);
    EXPECT_EQ(backing(l), (std::vector<int>{1, 2, 0, 0}));
    EXPECT_EQ(l.size(), 2u);
    EXPECT_EQ(l.version(), 5);

    List<int> restored({1, 2, 3}, 7, 0);
    EXPECT_EQ(restored.size(), 3u) << "a stored count past the array is cut to it";
}

TEST(List, RestoredListsKeepTheirTailUntilTheyAreReallocated) {
    // A file may carry non-zero entries past the count; they are kept as stored ...
    List<int> l({1, 2, 9, 9}, 2, INT_MAX);
    EXPECT_EQ(backing(l), (std::vector<int>{1, 2, 9, 9}));
    // ... and the version counter wraps like the stored Int32.
    l.set(0, 5);
    // One change past INT_MAX lands on INT_MIN.
    EXPECT_EQ(l.version(), INT_MIN);
    // A new array takes only the counted items, as the original list's does.
    EXPECT_TRUE(l.setCapacity(6));
    // The stored 9s are gone because only the two counted items were copied into the new array.
    EXPECT_EQ(backing(l), (std::vector<int>{5, 2, 0, 0, 0, 0}));
    List<int> full({1, 9}, 1, 0);
    // Slot 1 is spare although it holds 9, so this add overwrites it without growing; the next
    // finds both slots used and doubles the array to 4.
    full.add(3);
    full.add(4);
    EXPECT_EQ(backing(full), (std::vector<int>{1, 3, 4, 0}));
    EXPECT_EQ(full.indexOf(4), 2);
    EXPECT_FALSE(full.contains(9));
}

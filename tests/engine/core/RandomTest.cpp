/*
 * Checks the bounds of the random draws in both argument orders, and that one seed gives one
 * sequence.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"

using namespace md;

TEST(Random, IntegerDrawsStayInsideTheRangeWhicheverWayRoundTheBoundsAre) {
    Random::seed(7);
    EXPECT_EQ(Random::Range(5, 5), 5) << "an empty range gives its lower end";
    std::set<int> forward, reversed;
    for (int i = 0; i < 2000; ++i) {
        int a = Random::Range(0, 4);
        ASSERT_GE(a, 0);
        ASSERT_LT(a, 4);
        forward.insert(a);
        // Swapped bounds still leave out the upper one: the draws are 3 to 9, hence seven distinct
        // values below.
        int b = Random::Range(10, 3);
        ASSERT_GE(b, 3);
        ASSERT_LT(b, 10);
        reversed.insert(b);
    }
    EXPECT_EQ(forward.size(), 4u);
    EXPECT_EQ(reversed.size(), 7u);
}

TEST(Random, FloatDrawsIncludeBothEndsAndSeedsRepeat) {
    // Both start outside the range on the far side, so the first draw replaces them.
    Random::seed(3);
    float lo = 3, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        float v = Random::Range(2.0f, 1.0f);
        ASSERT_GE(v, 1.0f);
        ASSERT_LE(v, 2.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 1.001f);
    EXPECT_GT(hi, 1.999f);
    EXPECT_EQ(Random::Range(0.5f, 0.5f), 0.5f);
    for (int i = 0; i < 200; ++i) ASSERT_LE(Random::insideUnitSphere().sqrMagnitude(), 1.0f);
    Random::seed(99);
    int a = Random::Range(0, 1000000);
    // Seeding again restarts the sequence, so the next draw repeats the first.
    Random::seed(99);
    EXPECT_EQ(Random::Range(0, 1000000), a);
}

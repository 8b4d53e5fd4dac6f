/*
 * Checks rounding of exact halves to the even neighbour, including products rounded in single
 * precision, and the vector helpers' cut-off, tolerance, step limit and reflection.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"

using namespace md;

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    struct Case {
        float in;
        int out;
    } cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-0.5f, 0}, {-1.5f, -2}, {2.4999f, 2}, {3.5f, 4}};
    for (auto c : cases) EXPECT_EQ(math::roundHalfEven(c.in), c.out) << c.in;
    // The product is rounded as a float: 5 * 1.1f is 5.5 in single precision, which goes to 6.
    EXPECT_EQ(math::roundHalfEven(5 * 1.1f), 6);
    // 22.5 lies midway between 22 and 23, so it goes down to the even 22.
    EXPECT_EQ(math::roundHalfEven(15 * 1.5f), 22);
}

TEST(VectorMath, NormaliseCutsOffTinyVectorsAndEqualityUsesTheEngineTolerance) {
    EXPECT_EQ(Vec3(1e-6f, 0, 0).normalized().magnitude(), 0.0f);
    EXPECT_NEAR(Vec3(3, 4, 0).normalized().magnitude(), 1.0f, 1e-6f);
    EXPECT_TRUE(Vec3(1, 1, 0) == Vec3(1 + 5e-6f, 1, 0));
    EXPECT_FALSE(Vec3(1, 1, 0) == Vec3(1 + 2e-5f, 1, 0));
    EXPECT_EQ(math::moveTowards(Vec3(0, 0, 0), Vec3(10, 0, 0), 3).x, 3.0f);
    // The target is 1 away, so a step of 3 stops there instead of overshooting.
    EXPECT_EQ(math::moveTowards(Vec3(0, 0, 0), Vec3(1, 0, 0), 3).x, 1.0f);
    Vec2 r = math::reflect({1, -1}, {0, 1});
    EXPECT_FLOAT_EQ(r.x, 1);
    EXPECT_FLOAT_EQ(r.y, 1);
}

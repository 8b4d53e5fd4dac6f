#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/pathfinding/GridFixture.h"
#include "engine/pathfinding/GridGraph.h"

using namespace md;
using md::test::TextMap;

TEST(GridGraph, ConvertsBetweenWorldPointsAndNodesAroundItsCentre) {
    // 10 x 6 nodes of half a unit centred on (3, -2): the lower left corner is (0.5, -3.5).
    GridGraph g(10, 6, 0.5f, {3, -2});
    EXPECT_EQ(g.origin(), Vec2(0.5f, -3.5f));
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Vec2 p;
        GridCell cell;
        bool contained;
    } cases[] = {
        {{0.5f, -3.5f}, {0, 0}, true},     // lower left corner belongs to the grid
        {{3.0f, -2.0f}, {5, 3}, true},     // the centre
        {{5.49f, -0.51f}, {9, 5}, true},   // just inside the upper right corner
        {{5.5f, -0.5f}, {9, 5}, false},    // the upper right edge is outside, clamped
        {{-4.0f, -2.0f}, {0, 3}, false},   // left of the grid: nearest column
        {{1e30f, -1e30f}, {9, 0}, false},  // far away: clamped, no overflow
        {{inf, 0.0f}, {9, 5}, false},     {{nan, nan}, {0, 0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(g.worldToCell(c.p), c.cell) << c.p.x << "," << c.p.y;
        EXPECT_EQ(g.contains(c.p), c.contained) << c.p.x << "," << c.p.y;
    }
    EXPECT_EQ(g.cellToWorld({0, 0}), Vec2(0.75f, -3.25f));
    for (int y = 0; y < g.depth(); ++y) {
        for (int x = 0; x < g.width(); ++x)
            EXPECT_EQ(g.worldToCell(g.cellToWorld({x, y})), GridCell(x, y));
    }
}

TEST(GridGraph, RejectsBadDimensionsAndKeepsTheOldGrid) {
    GridGraph g(4, 3, 1.0f, {0, 0});
    g.setWalkable({1, 1}, false);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        int w, d;
        float size;
        Vec2 centre;
    } cases[] = {
        {0, 5, 1, {}},       {5, -1, 1, {}},      {GridGraph::kMaxSide + 1, 1, 1, {}},
        {2048, 1024, 1, {}}, {5, 5, 0, {}},       {5, 5, -1, {}},
        {5, 5, nan, {}},     {5, 5, 1, {nan, 0}},
    };
    const int errorsBefore = Log::errorCount();
    for (const Case& c : cases) {
        EXPECT_FALSE(g.setDimensions(c.w, c.d, c.size, c.centre)) << c.w << "x" << c.d;
        EXPECT_EQ(g.width(), 4);
        EXPECT_EQ(g.depth(), 3);
        EXPECT_FALSE(g.isWalkable({1, 1}));
    }
    EXPECT_EQ(Log::errorCount() - errorsBefore, static_cast<int>(std::size(cases)));

    GridGraph none(0, 0, 1.0f, {});
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(none.isWalkable({0, 0}));
    EXPECT_EQ(none.updateRegion({-1, -1}, {1, 1}, [](Vec2, float) { return true; }), 0);
}

TEST(GridGraph, RegionUpdateAsksOnlyAboutTheNodesUnderTheRectangle) {
    // Two rooms split by a wall of dirt; digging one tile of it joins them.
    TextMap map{{
        "..#..",
        "..#..",
        "..#..",
    }};
    GridGraph g = test::scannedGrid(map, 2.0f);  // nodes of two units: the grid spans 10 x 6
    const int left = g.indexOf({0, 0}), right = g.indexOf({4, 0});
    EXPECT_NE(g.regionOf(left), g.regionOf(right));
    EXPECT_EQ(g.regionOf(g.indexOf({2, 1})), 0);

    int calls = 0;
    auto counting = [&](Vec2 centre, float size) {
        ++calls;
        EXPECT_FLOAT_EQ(size, 2.0f);
        return map.solid(static_cast<int>(centre.x / 2), static_cast<int>(centre.y / 2));
    };
    const std::uint32_t v0 = g.version();

    // Nothing changed under the rectangle: the answers are asked for, the version stays.
    EXPECT_EQ(g.updateRegion({4.2f, 2.2f}, {5.8f, 3.8f}, counting), 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(g.version(), v0);

    map.rows[1][2] = '.';  // dig the middle tile (node (2, 1), world 4..6 x 2..4)
    calls = 0;
    // Corners in any order; a rectangle straddling a node boundary covers both nodes.
    EXPECT_EQ(g.updateRegion({5.8f, 3.8f}, {4.2f, 2.2f}, counting), 1);
    EXPECT_EQ(calls, 1);
    EXPECT_NE(g.version(), v0);
    EXPECT_EQ(g.regionOf(left), g.regionOf(right));

    calls = 0;
    g.updateRegion({3.5f, 1.5f}, {6.5f, 2.5f}, counting);
    EXPECT_EQ(calls, 3 * 2);
    calls = 0;
    EXPECT_EQ(g.updateRegion({20, 20}, {30, 30}, counting), 0);  // wholly off the grid
    EXPECT_EQ(calls, 0);

    map.rows[1][2] = '#';
    EXPECT_EQ(g.updateCells({2, 0}, {2, 2}, counting), 1);
    EXPECT_NE(g.regionOf(left), g.regionOf(right));
}

TEST(GridGraph, LineOfSightNeverSqueezesBetweenDiagonalObstacles) {
    TextMap map{{
        ".....",
        ".#...",
        "..#..",
        ".....",
    }};
    GridGraph g = test::scannedGrid(map);
    using test::centreOf;
    struct Case {
        Vec2 a, b;
        bool clear;
    } cases[] = {
        {centreOf(0, 3), centreOf(4, 3), true},   // along the open top row
        {centreOf(0, 0), centreOf(4, 0), true},   // along the open bottom row
        {centreOf(1, 1), centreOf(2, 2), false},  // exactly through the pinch corner
        {centreOf(0, 2), centreOf(3, 2), false},  // through a solid node
        {{0.5f, 1.0f}, {2.0f, 0.2f}, true},       // grazes below the lower block
        {{1.5f, 1.6f}, {2.6f, 0.5f}, false},      // cuts the lower block's corner
        {centreOf(0, 0), {5.5f, 0.5f}, false},    // the end is off the grid
        {centreOf(3, 1), centreOf(3, 1), true},   // a point sees itself
        {centreOf(2, 1), centreOf(2, 1), false},  // unless it is inside a wall
    };
    for (const Case& c : cases) {
        EXPECT_EQ(g.isLineWalkable(c.a, c.b), c.clear)
            << "(" << c.a.x << "," << c.a.y << ") -> (" << c.b.x << "," << c.b.y << ")";
        EXPECT_EQ(g.isLineWalkable(c.b, c.a), c.clear) << "reversed";
    }
}

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <queue>
#include <random>

#include "engine/pathfinding/GridFixture.h"
#include "engine/pathfinding/GridPathfinder.h"

using namespace md;
using md::test::centreOf;
using md::test::TextMap;

namespace {

bool legalStep(const GridGraph& g, GridCell a, GridCell b) {
    const int dx = b.x - a.x, dy = b.y - a.y;
    if (std::abs(dx) > 1 || std::abs(dy) > 1 || (dx == 0 && dy == 0)) return false;
    if (!g.isWalkable(a) || !g.isWalkable(b)) return false;
    if (dx != 0 && dy != 0) return g.isWalkable({a.x + dx, a.y}) && g.isWalkable({a.x, a.y + dy});
    return true;
}

std::uint64_t pathCost(const std::vector<GridCell>& path) {
    std::uint64_t cost = 0;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const bool diagonal = path[i].x != path[i - 1].x && path[i].y != path[i - 1].y;
        cost += diagonal ? GridPathfinder::kDiagonalCost : GridPathfinder::kStraightCost;
    }
    return cost;
}

// Plain Dijkstra over the same moves: the cost every A* answer must match.
std::uint64_t referenceCost(const GridGraph& g, GridCell from, GridCell to) {
    const std::uint64_t none = std::numeric_limits<std::uint64_t>::max();
    std::vector<std::uint64_t> dist(g.nodeCount(), none);
    using Item = std::pair<std::uint64_t, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    dist[g.indexOf(from)] = 0;
    open.push({0, g.indexOf(from)});
    while (!open.empty()) {
        auto [d, i] = open.top();
        open.pop();
        if (d != dist[i]) continue;
        const GridCell c = g.cellOf(i);
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const GridCell n{c.x + dx, c.y + dy};
                if (!legalStep(g, c, n)) continue;
                const std::uint64_t nd = d + ((dx != 0 && dy != 0) ? GridPathfinder::kDiagonalCost
                                                                   : GridPathfinder::kStraightCost);
                if (nd < dist[g.indexOf(n)]) {
                    dist[g.indexOf(n)] = nd;
                    open.push({nd, g.indexOf(n)});
                }
            }
        }
    }
    return dist[g.indexOf(to)];
}

GridGraph randomGrid(std::uint32_t seed, int w, int d, int solidPercent) {
    std::mt19937 rng(seed);
    GridGraph g(w, d, 1.0f, {0.5f * w, 0.5f * d});
    for (int y = 0; y < d; ++y) {
        for (int x = 0; x < w; ++x)
            g.setWalkable({x, y}, static_cast<int>(rng() % 100) >= solidPercent);
    }
    return g;
}

// Every point of a world path segment, sampled finely, lies on a walkable node.
bool segmentsStayOnWalkableNodes(const GridGraph& g, const std::vector<Vec2>& path) {
    for (std::size_t i = 1; i < path.size(); ++i) {
        const Vec2 a = path[i - 1], b = path[i];
        const int samples = 1 + static_cast<int>(math::distance(a, b) * 200);
        for (int s = 0; s <= samples; ++s) {
            const Vec2 p = a + (b - a) * (static_cast<float>(s) / samples);
            if (!g.isWalkable(g.worldToCell(p))) return false;
        }
    }
    return true;
}

}  // namespace

TEST(GridPathfinder, DiagonalsNeverCutACorner) {
    struct Case {
        const char* name;
        TextMap map;
        std::vector<GridCell> expected;  // empty: no path
    } cases[] = {
        {"open diagonal", {{"..", ".."}}, {{0, 0}, {1, 1}}},
        {"one side blocked", {{"..", ".#"}}, {{0, 0}, {0, 1}, {1, 1}}},
        {"other side blocked", {{"#.", ".."}}, {{0, 0}, {1, 0}, {1, 1}}},
        {"both sides blocked", {{"#.", ".#"}}, {}},
    };
    for (const Case& c : cases) {
        GridGraph g = test::scannedGrid(c.map);
        GridPathfinder finder(&g);
        std::vector<GridCell> path;
        const PathStatus status = finder.findCellPath({0, 0}, {1, 1}, path);
        EXPECT_EQ(path, c.expected) << c.name;
        EXPECT_EQ(status, c.expected.empty() ? PathStatus::Unreachable : PathStatus::Found)
            << c.name;

        std::vector<Vec2> world;
        finder.findPath(centreOf(0, 0), centreOf(1, 1), world);
        EXPECT_TRUE(segmentsStayOnWalkableNodes(g, world)) << c.name;
        EXPECT_EQ(world.empty(), c.expected.empty()) << c.name;
    }
}

TEST(GridPathfinder, UnreachableGoalsGiveAnEmptyPath) {
    TextMap map{{
        "..........",
        "....####..",
        "....#..#..",
        "....#..#..",
        "....####..",
        "..........",
    }};
    GridGraph g = test::scannedGrid(map);
    GridPathfinder finder(&g);
    std::vector<Vec2> path{{9, 9}};  // stale content must not survive a failed query

    // Inside the sealed room.
    EXPECT_EQ(finder.findPath(centreOf(0, 0), centreOf(5, 2), path), PathStatus::Unreachable);
    EXPECT_TRUE(path.empty());
    // On the room's wall: the nearest open nodes are inside the room, out of reach, so the end
    // snaps to the nearest node the start can reach instead (just outside the wall).
    ASSERT_EQ(finder.findPath(centreOf(0, 0), {4.6f, 2.5f}, path), PathStatus::Found);
    EXPECT_TRUE(finder.lastQuery().endSnapped);
    EXPECT_EQ(finder.lastQuery().endCell, GridCell(3, 2));
    EXPECT_EQ(path.back(), centreOf(3, 2));
    // From inside the room nothing outside is reachable either.
    EXPECT_EQ(finder.findPath(centreOf(6, 3), centreOf(9, 5), path), PathStatus::Unreachable);
    EXPECT_TRUE(path.empty());

    // Queries that cannot run at all fail the same way, without touching memory they should not.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(finder.findPath({nan, 0}, centreOf(1, 1), path), PathStatus::InvalidPoint);
    EXPECT_TRUE(path.empty());
    GridPathfinder detached;
    EXPECT_EQ(detached.findPath(centreOf(0, 0), centreOf(1, 1), path), PathStatus::NoGrid);
    std::vector<GridCell> cells{{1, 1}};
    EXPECT_EQ(detached.findCellPath({0, 0}, {1, 1}, cells), PathStatus::NoGrid);
    EXPECT_TRUE(cells.empty());
}

TEST(GridPathfinder, StartInsideAnObstacleSnapsToTheNearestOpenNode) {
    TextMap map{{
        "...........",
        ".#######...",
        ".#######...",
        ".#######...",
        "...........",
    }};
    GridGraph g = test::scannedGrid(map);
    GridPathfinder finder(&g);
    std::vector<Vec2> path;

    // Start in the block's right part, nearer its right edge than its top or bottom.
    ASSERT_EQ(finder.findPath({7.4f, 2.4f}, centreOf(10, 2), path), PathStatus::Found);
    EXPECT_TRUE(finder.lastQuery().startSnapped);
    EXPECT_EQ(finder.lastQuery().startCell, GridCell(8, 2));
    EXPECT_EQ(path.front(), centreOf(8, 2));
    EXPECT_EQ(path.back(), centreOf(10, 2));
    EXPECT_TRUE(segmentsStayOnWalkableNodes(g, path));

    // Deep inside with a snap radius smaller than the way out: no start, no path.
    finder.maxSnapRadius = 1;
    EXPECT_EQ(finder.findPath(centreOf(4, 2), centreOf(10, 2), path), PathStatus::NoStartNode);
    EXPECT_TRUE(path.empty());
    // Equal distances are settled the same way every time (lowest node index wins).
    finder.maxSnapRadius = 2;
    ASSERT_EQ(finder.findPath(centreOf(4, 2), centreOf(10, 2), path), PathStatus::Found);
    EXPECT_EQ(finder.lastQuery().startCell, GridCell(4, 0));
}

TEST(GridPathfinder, FollowsRegionRescansWithoutBeingTold) {
    // A corridor with a door box in it; the world's colliders are a list of boxes.
    struct Box {
        Vec2 lo, hi;
    };
    std::vector<Box> boxes{{{0, 2}, {4, 3}}, {{5, 2}, {10, 3}}, {{4, 2}, {5, 3}}};  // door last
    auto blocked = [&](Vec2 c, float size) {
        const float h = 0.5f * size - 0.01f;  // touching a box edge is not overlapping it
        for (const Box& b : boxes) {
            if (c.x + h > b.lo.x && c.x - h < b.hi.x && c.y + h > b.lo.y && c.y - h < b.hi.y)
                return true;
        }
        return false;
    };
    GridGraph g(10, 5, 1.0f, {5, 2.5f});
    g.scan(blocked);
    GridPathfinder finder(&g);
    std::vector<Vec2> path;
    const Vec2 from = centreOf(1, 0), to = centreOf(8, 4);
    EXPECT_EQ(finder.findPath(from, to, path), PathStatus::Unreachable);

    const Box door = boxes.back();
    boxes.pop_back();
    EXPECT_EQ(g.updateRegion(door.lo, door.hi, blocked), 1);
    ASSERT_EQ(finder.findPath(from, to, path), PathStatus::Found);
    EXPECT_TRUE(segmentsStayOnWalkableNodes(g, path));
    std::vector<GridCell> cells;
    finder.findCellPath({1, 0}, {8, 4}, cells);
    EXPECT_NE(std::find(cells.begin(), cells.end(), GridCell(4, 2)), cells.end());

    boxes.push_back(door);
    g.updateRegion(door.lo, door.hi, blocked);
    EXPECT_EQ(finder.findPath(from, to, path), PathStatus::Unreachable);
}

TEST(GridPathfinder, FindsOptimalLegalPathsAndRepeatsThemExactly) {
    GridPathfinder reused;
    int found = 0, unreachable = 0;
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        GridGraph g = randomGrid(seed, 24, 18, 30);
        std::mt19937 rng(seed * 7919u);
        reused.setGraph(&g);
        for (int q = 0; q < 6; ++q) {
            GridCell a{static_cast<int>(rng() % 24), static_cast<int>(rng() % 18)};
            GridCell b{static_cast<int>(rng() % 24), static_cast<int>(rng() % 18)};
            g.setWalkable(a, true);
            g.setWalkable(b, true);
            const std::uint64_t best = referenceCost(g, a, b);

            std::vector<GridCell> path;
            const PathStatus status = reused.findCellPath(a, b, path);
            if (best == std::numeric_limits<std::uint64_t>::max()) {
                EXPECT_EQ(status, PathStatus::Unreachable) << "seed " << seed;
                EXPECT_TRUE(path.empty());
                ++unreachable;
                continue;
            }
            ++found;
            ASSERT_EQ(status, PathStatus::Found) << "seed " << seed;
            ASSERT_FALSE(path.empty());
            EXPECT_EQ(path.front(), a);
            EXPECT_EQ(path.back(), b);
            for (std::size_t i = 1; i < path.size(); ++i) {
                EXPECT_TRUE(legalStep(g, path[i - 1], path[i])) << "seed " << seed << " step " << i;
            }
            EXPECT_EQ(pathCost(path), best) << "seed " << seed;

            // A fresh finder gives the same nodes, so leftovers of earlier queries do not leak.
            GridPathfinder fresh(&g);
            std::vector<GridCell> again;
            fresh.findCellPath(a, b, again);
            EXPECT_EQ(again, path) << "seed " << seed;
            EXPECT_EQ(fresh.lastQuery().expandedNodes, reused.lastQuery().expandedNodes);

            std::vector<Vec2> world, worldAgain;
            const Vec2 pa = g.cellToWorld(a) + Vec2{0.3f, -0.2f}, pb = g.cellToWorld(b);
            reused.findPath(pa, pb, world);
            fresh.findPath(pa, pb, worldAgain);
            EXPECT_EQ(world, worldAgain);
            EXPECT_TRUE(segmentsStayOnWalkableNodes(g, world)) << "seed " << seed;
            EXPECT_EQ(world.front(), pa);
            EXPECT_EQ(world.back(), pb);
        }
    }
    // The maps are dense enough that both outcomes are exercised.
    EXPECT_GT(found, 50);
    EXPECT_GT(unreachable, 5);
}

TEST(GridPathfinder, KeepsUpWithEveryKindOfGridChange) {
    // The finder rereads only what changed since its last query; whatever the history (single
    // digs, a burst longer than the graph remembers, a rescan, a resize to the same node count
    // with the sides swapped), its answers must match a search over the grid as it is now.
    GridGraph g = randomGrid(99, 20, 12, 25);
    GridPathfinder finder(&g);
    std::mt19937 rng(4242);
    auto check = [&](const char* stage) {
        for (int q = 0; q < 30; ++q) {
            // Starts on the left, where the long burst below begins.
            const GridCell a{static_cast<int>(rng() % 6), static_cast<int>(rng() % g.depth())};
            const GridCell b{static_cast<int>(rng() % g.width()),
                             static_cast<int>(rng() % g.depth())};
            if (!g.isWalkable(a) || !g.isWalkable(b)) continue;
            const std::uint64_t best = referenceCost(g, a, b);
            std::vector<GridCell> path;
            const PathStatus status = finder.findCellPath(a, b, path);
            if (best == std::numeric_limits<std::uint64_t>::max()) {
                EXPECT_EQ(status, PathStatus::Unreachable) << stage;
            } else {
                ASSERT_EQ(status, PathStatus::Found) << stage;
                EXPECT_EQ(pathCost(path), best) << stage;
                for (std::size_t i = 1; i < path.size(); ++i)
                    EXPECT_TRUE(legalStep(g, path[i - 1], path[i])) << stage;
            }
        }
    };
    auto flip = [&](int count, int x0, int x1) {
        for (int i = 0; i < count; ++i) {
            const GridCell c{x0 + static_cast<int>(rng() % (x1 - x0 + 1)),
                             static_cast<int>(rng() % g.depth())};
            g.setWalkable(c, !g.isWalkable(c));
        }
    };
    check("initial");
    for (int round = 0; round < 10; ++round) {
        flip(1, 0, g.width() - 1);
        check("one node");
    }
    // Changes on the left, then more on the right than the graph remembers one by one.
    flip(100, 0, 5);
    flip(80, 14, 19);
    check("long burst");
    TextMap stripes{{"#.#.#.#.#.#.#.#.#.#.", "....................", ".#.#.#.#.#.#.#.#.#.#"}};
    g.scan([&](Vec2 c, float) {
        return stripes.solid(static_cast<int>(c.x), static_cast<int>(c.y) % 3);
    });
    check("rescan");
    g.setDimensions(12, 20, 1.0f, {6, 10});
    flip(60, 0, g.width() - 1);
    check("resized");
}

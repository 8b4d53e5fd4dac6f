#include <gtest/gtest.h>

#include "engine/pathfinding/GridFixture.h"
#include "engine/pathfinding/PathAgent.h"

using namespace md;
using md::test::centreOf;
using md::test::TextMap;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A wall down the middle with its opening at the top: the straight line from the left to the
// right side is blocked.
const TextMap kWallMap{{
    "............",
    "............",
    ".....#......",
    ".....#......",
    ".....#......",
    ".....#......",
    ".....#......",
    ".....#......",
}};

bool onWalkableNodes(const GridGraph& g, Vec2 a, Vec2 b) {
    for (int s = 0; s <= 50; ++s) {
        if (!g.isWalkable(g.worldToCell(a + (b - a) * (s / 50.0f)))) return false;
    }
    return true;
}

}  // namespace

TEST(PathAgent, WalksAroundAWallAndStopsAtTheEnd) {
    GridGraph g = test::scannedGrid(kWallMap);
    GridPathfinder finder(&g);
    PathAgent agent(&finder);
    agent.maxSpeed = 4.0f;
    const Vec2 target = centreOf(10, 0) + Vec2{0.2f, 0.1f};
    Vec2 pos = centreOf(1, 0);
    float highest = pos.y;
    int steps = 0;
    for (; steps < 600 && !agent.reachedEndOfPath(); ++steps) {
        agent.setDestination(target);
        const PathStep step = agent.update(pos, kDt);
        EXPECT_LE(step.velocity.magnitude(), agent.maxSpeed + 1e-3f);
        EXPECT_TRUE(onWalkableNodes(g, pos, step.nextPosition)) << "step " << steps;
        pos = step.nextPosition;
        highest = std::max(highest, pos.y);
    }
    ASSERT_TRUE(agent.reachedEndOfPath());
    EXPECT_LE(math::distance(pos, target), agent.endReachedDistance);
    EXPECT_GE(highest, 6.0f);  // it went over the top of the wall
    // The walk is about 6 + 10 + 6 nodes long: at 4 units a second that is under 6 s.
    EXPECT_LT(steps, 6 * 60);

    // Standing at the end it stays put and keeps reporting the end as reached.
    for (int i = 0; i < 30; ++i) {
        agent.setDestination(target);
        const PathStep step = agent.update(pos, kDt);
        EXPECT_EQ(step.velocity, Vec2());
        EXPECT_EQ(step.nextPosition, pos);
    }
    EXPECT_TRUE(agent.reachedEndOfPath());
    EXPECT_EQ(agent.searchCount(), 1);
}

TEST(PathAgent, HoldsStillWithoutSpeedOrDestinationAndNeverMovesWhilePaused) {
    GridGraph g = test::scannedGrid(kWallMap);
    GridPathfinder finder(&g);
    PathAgent agent(&finder);
    const Vec2 start = centreOf(1, 0);

    // No destination yet.
    agent.maxSpeed = 3.0f;
    PathStep step = agent.update(start, kDt);
    EXPECT_EQ(step.velocity, Vec2());
    EXPECT_EQ(step.nextPosition, start);

    // Speed 0 (an enemy out of range or stunned): no movement and no search either.
    agent.maxSpeed = 0.0f;
    agent.setDestination(centreOf(10, 0));
    for (int i = 0; i < 60; ++i) step = agent.update(start, kDt);
    EXPECT_EQ(step.nextPosition, start);
    EXPECT_EQ(agent.searchCount(), 0);

    // A paused frame (delta 0) plans and points the way but moves nothing.
    agent.maxSpeed = 3.0f;
    step = agent.update(start, 0.0f);
    EXPECT_EQ(agent.searchCount(), 1);
    EXPECT_EQ(step.nextPosition, start);
    EXPECT_NEAR(step.velocity.magnitude(), 3.0f, 1e-4f);

    step = agent.update(start, kDt);
    EXPECT_NEAR(math::distance(step.nextPosition, start), 3.0f * kDt, 1e-4f);

    // A target that is not a point keeps the last good destination.
    agent.setDestination({std::numeric_limits<float>::quiet_NaN(), 0});
    EXPECT_EQ(agent.destination(), centreOf(10, 0));

    // Detached from any finder it stops.
    agent.setPathfinder(nullptr);
    step = agent.update(start, kDt);
    EXPECT_EQ(step.velocity, Vec2());
    EXPECT_FALSE(agent.hasPath());
}

TEST(PathAgent, ReplansWhenTheTargetChangesNodeButNoMoreOftenThanTheInterval) {
    GridGraph g(30, 30, 1.0f, {15, 15});
    GridPathfinder finder(&g);
    PathAgent agent(&finder);
    agent.maxSpeed = 0.5f;  // slow, so it never catches up during the test
    agent.repathInterval = 0.5f;
    Vec2 pos = centreOf(2, 2);

    // The target walks one node every 0.1 s for 2 s: 20 node changes, at most one search per
    // interval plus the first.
    Vec2 target = centreOf(20, 5);
    for (int frame = 0; frame < 120; ++frame) {
        if (frame % 6 == 0) target += Vec2{0.0f, 1.0f};
        agent.setDestination(target);
        pos = agent.update(pos, kDt).nextPosition;
        // Between searches the end of the path follows the target.
        EXPECT_EQ(agent.path().back(), target) << frame;
    }
    EXPECT_GE(agent.searchCount(), 4);
    EXPECT_LE(agent.searchCount(), 5);

    // Once the last change of node has been caught up with, moving inside its node needs no
    // search at all.
    for (int frame = 0; frame < 40; ++frame) pos = agent.update(pos, kDt).nextPosition;
    const int before = agent.searchCount();
    for (int frame = 0; frame < 60; ++frame) {
        agent.setDestination(target + Vec2{0.3f * (frame % 2), 0.0f});
        pos = agent.update(pos, kDt).nextPosition;
    }
    EXPECT_EQ(agent.searchCount(), before);

    // Knocked far off its path (a push, a teleport) it plans again once the interval allows.
    pos = centreOf(25, 1);
    for (int frame = 0; frame < 40; ++frame) pos = agent.update(pos, kDt).nextPosition;
    EXPECT_EQ(agent.searchCount(), before + 1);
    EXPECT_EQ(agent.path().front(), centreOf(25, 1));

    // An explicit request wins over the interval.
    agent.requestRepath();
    agent.update(pos, kDt);
    EXPECT_EQ(agent.searchCount(), before + 2);
}

TEST(PathAgent, StopsWhenTheGridCutsItOffAndGoesOnWhenItOpens) {
    TextMap corridor{{
        "##########",
        "..........",
        "##########",
    }};
    GridGraph g = test::scannedGrid(corridor);
    GridPathfinder finder(&g);
    PathAgent agent(&finder);
    agent.maxSpeed = 2.0f;
    agent.repathInterval = 0.25f;
    Vec2 pos = centreOf(0, 1);
    const Vec2 target = centreOf(9, 1);
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            agent.setDestination(target);
            pos = agent.update(pos, kDt).nextPosition;
        }
    };
    run(30);
    ASSERT_TRUE(agent.hasPath());
    EXPECT_GT(pos.x, 1.0f);

    // A door drops into the corridor ahead.
    corridor.rows[1][6] = '#';
    g.updateCells({6, 1}, {6, 1}, test::blockedBy(corridor));
    run(30);
    EXPECT_TRUE(agent.pathFailed());
    const Vec2 held = pos;
    run(30);
    EXPECT_EQ(pos, held);
    EXPECT_LT(pos.x, 6.0f);

    corridor.rows[1][6] = '.';
    g.updateCells({6, 1}, {6, 1}, test::blockedBy(corridor));
    run(400);
    EXPECT_TRUE(agent.reachedEndOfPath());
    EXPECT_LE(math::distance(pos, target), agent.endReachedDistance);
}

// The grid scanned from the scene's solid colliders, and an agent walking round a wall to a
// target that moves.
#include "../physics/PhysicsProbe.h"
#include "engine/pathfinding/PathComponents.h"

namespace md {
namespace {

using PathComponentsTest = test::PhysicsTest;

TEST_F(PathComponentsTest, TheGridSeesSolidCollidersOnItsLayersAndAgentsWalkAroundThem) {
    // A wall from y = -4 to 4 at x = 0 on layer 8, a trigger on the same layer that must not
    // block, and a solid box on a layer the grid ignores.
    test::makeBox("Wall", {0, 0}, {1, 9}, {.body = false, .layer = 8});
    test::makeBox("Zone", {3, 3}, {2, 2}, {.body = false, .trigger = true, .layer = 8});
    test::makeBox("Decor", {-3, -3}, {2, 2}, {.body = false, .layer = 4});
    GameObject* holder = Engine::get().createObject("Pathfinder");
    auto* grid = holder->AddComponent<PathGrid>();
    grid->width = 20;
    grid->depth = 20;
    grid->obstacleLayers = {8};
    grid->Scan();
    GridGraph& g = grid->graph();
    EXPECT_FALSE(g.isWalkable(g.worldToCell({0, 0})));
    EXPECT_FALSE(g.isWalkable(g.worldToCell({0, 3.5f})));
    EXPECT_TRUE(g.isWalkable(g.worldToCell({0, 6})));
    EXPECT_TRUE(g.isWalkable(g.worldToCell({3, 3}))) << "triggers do not block";
    EXPECT_TRUE(g.isWalkable(g.worldToCell({-3, -3}))) << "other layers do not block";

    GameObject* target = Engine::get().createObject("Target");
    target->transform().setPosition({4, 0, 0});
    GameObject* walker = Engine::get().createObject("Walker");
    walker->transform().setPosition({-4, 0, 0});
    auto* mover = walker->AddComponent<PathMover>();
    mover->maxSpeed = 4;
    walker->AddComponent<DestinationSetter>()->target = target;
    float highest = 0;
    for (int i = 0; i < 60 * 8 && !mover->reachedEndOfPath(); ++i) {
        frames(1);
        Vec3 p = walker->transform().position();
        highest = std::max(highest, std::fabs(p.y));
        ASSERT_FALSE(std::fabs(p.x) < 0.5f && std::fabs(p.y) < 4.5f) << "walked through the wall";
    }
    EXPECT_TRUE(mover->reachedEndOfPath());
    EXPECT_LT(math::distance(walker->transform().position(), target->transform().position()), 0.5f);
    EXPECT_GT(highest, 4.0f) << "went round the end of the wall";
}

}  // namespace
}  // namespace md
